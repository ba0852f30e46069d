#pragma once
// Presses from the page's canvas: a touch that starts while no other finger is down, and
// the primary mouse button. Each becomes one InjectPointerDown at its canvas pixel, from
// the bottom-left, however the canvas is scaled on the page. The touch handlers take the
// events from the browser, so a tap neither scrolls nor zooms the page nor turns into a
// second, emulated mouse press.
namespace PointerInput {
// Told of each press just before it goes to the game (the session recording).
using PressHook = void (*)(float x, float y);
// selector names the canvas ("#canvas").
void Install(const char* selector, PressHook onPress = nullptr);
// Presses handed to the game since the page opened.
int PressCount();

// The canvas pixel under a point given in CSS pixels from the element's top-left.
struct CanvasPoint {
    float x, y;
};
CanvasPoint ToCanvasPixels(double cssX, double cssY, double cssWidth, double cssHeight, int canvasWidth,
                           int canvasHeight);
}  // namespace PointerInput
