#pragma once
// The screen in pixels (the window, the canvas, or the simulator's screen).

// How far the interface keeps from each edge of the screen, in pixels: a notch, a camera
// hole, rounded corners, the home bar.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

// A rectangle of the screen in pixels from the bottom-left.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

namespace Screen {
int Width();
int Height();
void SetSize(int width, int height);

// Device-independent pixels: touch targets and interface sizes are given in dp so that they
// keep their physical size on dense screens. On the web 1 dp is one CSS px; on the desktop
// one window pixel at the content scale; in the simulator it is set by an option. 1 by default.
float PixelsPerDp();
void SetPixelsPerDp(float pixelsPerDp);  // a value that is not positive and finite gives 1

// The screen less its insets (none by default: the whole screen). Insets are kept as set
// and applied to the current size; negative or non-finite ones count as 0, and insets
// that would leave less than a pixel between them are scaled down to leave one.
PixelRect SafeArea();
ScreenInsets SafeAreaInsets();
void SetSafeAreaInsets(ScreenInsets insets);
}  // namespace Screen
