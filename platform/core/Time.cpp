/*
 * Holds the one set of clocks that the Time functions read and the frame loop writes through
 * GetTimeState; nothing here advances them. The display's refresh rate and the target frame rate
 * are kept apart from that state.
 */
#include "Time.h"

#include "TimeState.h"
#include "TraceHooks.h"

namespace {
TimeState g_time;
RefreshRate g_refresh;
int g_targetFrameRate = -1;
}  // namespace

TimeState& GetTimeState() { return g_time; }
// Puts the clocks and the target frame rate back to their defaults, but leaves the display's
// refresh rate as it was set.
void ResetTimeState() {
    g_time = TimeState{};
    g_targetFrameRate = -1;
}

namespace Time {
float DeltaTime() { return g_time.inFixedStep ? g_time.fixedDeltaTime * g_time.timeScale : g_time.deltaTime; }
float UnscaledDeltaTime() { return g_time.inFixedStep ? g_time.fixedDeltaTime : g_time.unscaledDeltaTime; }
double GameTime() { return g_time.gameTime; }
double UnscaledTime() { return g_time.unscaledTime; }
double RealTime() { return g_time.realTime; }
int FrameCount() { return g_time.frameCount; }
float TimeScale() { return g_time.timeScale; }
void SetTimeScale(float scale) { g_time.timeScale = scale < 0 ? 0 : scale; }
float FixedDeltaTime() { return g_time.fixedDeltaTime; }
bool InFixedStep() { return g_time.inFixedStep; }
double FixedTime() { return g_time.fixedTime; }
}  // namespace Time

namespace Application {
RefreshRate DisplayRefreshRate() { return g_refresh; }
void SetDisplayRefreshRate(RefreshRate r) { g_refresh = r; }
int TargetFrameRate() { return g_targetFrameRate; }
void SetTargetFrameRate(int fps) {
    // Stored before the report, so an observer that asks for the target frame rate already reads
    // the new value.
    g_targetFrameRate = fps;
    TraceHooks::FrameRate(fps);
}
}  // namespace Application
