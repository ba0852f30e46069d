#pragma once
// The screen in pixels (the window, the canvas, or the simulator's screen).
namespace Screen {
int Width();
int Height();
void SetSize(int width, int height);

// Device-independent pixels: touch targets and interface sizes are given in dp so that they
// keep their physical size on dense screens. On the web 1 dp is one CSS px; on the desktop
// one window pixel at the content scale; in the simulator it is set by an option. 1 by default.
float PixelsPerDp();
void SetPixelsPerDp(float pixelsPerDp);  // a value that is not positive and finite gives 1
}  // namespace Screen
