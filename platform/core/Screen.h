#pragma once
// The screen in pixels (the window, the canvas, or the simulator's screen).
namespace Screen {
int Width();
int Height();
void SetSize(int width, int height);
}  // namespace Screen
