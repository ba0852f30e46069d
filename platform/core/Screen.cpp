#include "Screen.h"

#include <cmath>

namespace {
int g_width = 1080;
int g_height = 1920;
float g_pixelsPerDp = 1;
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
