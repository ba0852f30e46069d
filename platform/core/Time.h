#pragma once
// Time as the game sees it. Clocks are doubles (in the simulator, frame x dt); frame
// times are floats. Inside a fixed step deltaTime reads as the fixed step.
#include <cstdint>

namespace Time {
float DeltaTime();          // scaled; the fixed step inside a fixed step
float UnscaledDeltaTime();
double GameTime();          // scaled clock, one value for the whole frame
double UnscaledTime();      // unscaled clock
double RealTime();          // real time since start (in the simulator: the unscaled clock)
int FrameCount();
float TimeScale();
void SetTimeScale(float scale);
float FixedDeltaTime();     // 0.02
bool InFixedStep();
double FixedTime();

// A wait or delay of s seconds counts as elapsed at this tolerance.
inline constexpr double kEpsilon = 1e-6;
}  // namespace Time

// The display and the application's target frame rate.
struct RefreshRate {
    uint32_t numerator = 60;
    uint32_t denominator = 1;
};

namespace Application {
RefreshRate DisplayRefreshRate();
void SetDisplayRefreshRate(RefreshRate r);
int TargetFrameRate();  // -1 until set
void SetTargetFrameRate(int fps);
}  // namespace Application
