/*
 * Keeps the screen's size, density and edge insets in file-wide variables and replaces unusable
 * values as they are set. The safe area is worked out anew from a copy on each call, so size and
 * insets may be set in either order.
 */
#include "Screen.h"

#include <cmath>

namespace {
int g_width = 1080;
int g_height = 1920;
float g_pixelsPerDp = 1;
ScreenInsets g_insets;

float Clean(float inset) { return std::isfinite(inset) && inset > 0 ? inset : 0.0f; }

// The two insets of one axis, shrunk together when they would leave less than a pixel.
void Fit(float& low, float& high, float length) {
    float room = length - 1;
    if (low + high <= room) return;
    // A length of 100 with insets 150 and 50 has room 99, so k is 0.495 and they become 74.25 and
    // 24.75, leaving one pixel.
    float k = room > 0 ? room / (low + high) : 0;
    low *= k;
    high *= k;
}
}  // namespace

namespace Screen {
int Width() { return g_width; }
int Height() { return g_height; }
void SetSize(int width, int height) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}
float PixelsPerDp() { return g_pixelsPerDp; }
void SetPixelsPerDp(float pixelsPerDp) {
    g_pixelsPerDp = std::isfinite(pixelsPerDp) && pixelsPerDp > 0 ? pixelsPerDp : 1.0f;
}
}  // namespace Screen

namespace Screen {
PixelRect SafeArea() {
    ScreenInsets in = g_insets;
    Fit(in.left, in.right, float(g_width));
    Fit(in.bottom, in.top, float(g_height));
    return {in.left, in.bottom, float(g_width) - in.left - in.right, float(g_height) - in.bottom - in.top};
}
ScreenInsets SafeAreaInsets() { return g_insets; }
void SetSafeAreaInsets(ScreenInsets insets) {
    g_insets = {Clean(insets.left), Clean(insets.right), Clean(insets.top), Clean(insets.bottom)};
}
}  // namespace Screen
