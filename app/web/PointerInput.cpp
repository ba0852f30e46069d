#include "PointerInput.h"

#include <emscripten/html5.h>

#include <string>

#include "platform/input/Input.h"

namespace {
std::string g_selector;
PointerInput::PressHook g_onPress = nullptr;
double g_lastTouchMs = -1e9;
int g_presses = 0;

// A browser that still sends its emulated mouse press after a touch sends it at once;
// a real mouse press this soon after a touch is not a thing a player does.
constexpr double kEmulatedMouseWindowMs = 800;

void PressAt(long cssX, long cssY) {
    double cssWidth = 0, cssHeight = 0;
    int width = 0, height = 0;
    if (emscripten_get_element_css_size(g_selector.c_str(), &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
    if (emscripten_get_canvas_element_size(g_selector.c_str(), &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) return;
    if (cssWidth <= 0 || cssHeight <= 0 || width <= 0 || height <= 0) return;
    // The middle of the CSS pixel the browser reported (it gives whole pixels).
    auto p = PointerInput::ToCanvasPixels(cssX + 0.5, cssY + 0.5, cssWidth, cssHeight, width, height);
    if (g_onPress) g_onPress(p.x, p.y);
    Input::InjectPointerDown({p.x, p.y});
    ++g_presses;
}

EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* e, void*) {
    g_lastTouchMs = emscripten_get_now();
    int changed = 0;
    const EmscriptenTouchPoint* first = nullptr;
    for (int i = 0; i < e->numTouches; ++i) {
        if (!e->touches[i].isChanged) continue;
        if (!first) first = &e->touches[i];
        ++changed;
    }
    // Only the first finger down is the pointer; a second finger joining is no tap.
    if (first && changed == e->numTouches) PressAt(first->targetX, first->targetY);
    return EM_TRUE;
}

EM_BOOL OnTouchOther(int, const EmscriptenTouchEvent*, void*) {
    g_lastTouchMs = emscripten_get_now();
    return EM_TRUE;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0) return EM_FALSE;
    if (emscripten_get_now() - g_lastTouchMs < kEmulatedMouseWindowMs) return EM_TRUE;
    PressAt(e->targetX, e->targetY);
    return EM_TRUE;
}
}  // namespace

namespace PointerInput {
CanvasPoint ToCanvasPixels(double cssX, double cssY, double cssWidth, double cssHeight, int canvasWidth,
                           int canvasHeight) {
    double x = cssX * canvasWidth / cssWidth;
    double y = canvasHeight - cssY * canvasHeight / cssHeight;
    return {static_cast<float>(x), static_cast<float>(y)};
}

int PressCount() { return g_presses; }

void Install(const char* selector, PressHook onPress) {
    g_selector = selector;
    g_onPress = onPress;
    emscripten_set_touchstart_callback(selector, nullptr, EM_FALSE, OnTouchStart);
    emscripten_set_touchmove_callback(selector, nullptr, EM_FALSE, OnTouchOther);
    emscripten_set_touchend_callback(selector, nullptr, EM_FALSE, OnTouchOther);
    emscripten_set_touchcancel_callback(selector, nullptr, EM_FALSE, OnTouchOther);
    emscripten_set_mousedown_callback(selector, nullptr, EM_FALSE, OnMouseDown);
}
}  // namespace PointerInput
