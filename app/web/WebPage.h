#pragma once
// What the program and its page (index.html) tell each other: the display's refresh rate
// as the page has measured it so far, the canvas's size in device pixels, the log
// as console lines, and the moment the first frame is on screen.
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace WebPage {
inline constexpr const char* CanvasSelector = "#canvas";

// The page's measurement so far, as a whole number of hertz over 1 (60/1 when it has none).
RefreshRate MeasuredRefreshRate();
// The canvas's drawing-buffer size; false before the page has laid it out.
bool CanvasSize(int& width, int& height);
// Canvas pixels per CSS pixel (the device's pixel ratio, at most the page's cap): the
// game's pixels per dp.
float CanvasPixelsPerCssPixel();
// The screen's safe-area insets as the page's layout found them, in canvas pixels.
ScreenInsets SafeAreaInsets();
// Errors, warnings and other lines go to console.error, console.warn and console.log.
void SendLogToConsole();
// Hides the loading indicator and stamps the time since navigation for the page's readers.
void FirstFrameShown();
// A named moment of the start-up on the page's performance timeline (performance.mark),
// for the start-up measurements and the browser's own profiler.
void MarkStartup(const char* name);
// A message in place of the game, for when it cannot run here.
void ShowFailure(const char* message);
// A lost drawing context comes back only as a new page; the progress is stored, so the
// page reloads when the browser offers it back.
void ReloadWhenContextRestored();
}  // namespace WebPage
