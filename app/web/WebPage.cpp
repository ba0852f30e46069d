/*
 * Carries calls between the C++ program and the page's window.Rootswing object. The EM_JS
 * functions hold the JavaScript side and tolerate a page that has not set up its object or hooks.
 * The WebPage functions wrap them, turning page numbers into engine types and CSS pixels into
 * canvas pixels. Log lines reach the console through a sink, so SendLogToConsole has to run before
 * anything worth reading there is logged.
 */
#include "WebPage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/Log.h"

EM_JS(double, JsPageRefreshHz, (), {
    var page = window.Rootswing;
    return page && typeof page.refreshHz === "number" ? page.refreshHz : 0;
});

// Four numbers into the caller's array: top, right, bottom, left, in CSS pixels.
EM_JS(void, JsPageInsets, (float* out), {
    var i = window.Rootswing && window.Rootswing.insets;
    var v = i ? [i.top, i.right, i.bottom, i.left] : [0, 0, 0, 0];
    for (var k = 0; k < 4; ++k) HEAPF32[(out >> 2) + k] = +v[k] || 0;
});

EM_JS(void, JsPageFirstFrame, (), {
    if (window.Rootswing && window.Rootswing.onFirstFrame) window.Rootswing.onFirstFrame();
});

EM_JS(void, JsPageMark, (const char* name), {
    if (typeof performance !== "undefined" && performance.mark) performance.mark(UTF8ToString(name));
});

EM_JS(void, JsPageFailure, (const char* message), {
    if (window.Rootswing && window.Rootswing.onFailure) window.Rootswing.onFailure(UTF8ToString(message));
});

EM_JS(void, JsConsole, (int severity, const char* text, int length), {
    var line = UTF8ToString(text, length);
    if (severity === 0) console.error(line);
    else if (severity === 1) console.warn(line);
    else console.log(line);
});

EM_JS(void, JsPageReload, (), { window.location.reload(); });

namespace {
EM_BOOL OnContextLost(int, const void*, void*) {
    Log::Warning("The page lost its drawing context; it reloads when the browser gives one back.");
    return EM_TRUE;  // asks the browser to offer the context back
}

// Comes only after OnContextLost has returned EM_TRUE, since a browser restores no context whose
// loss event was left unhandled.
EM_BOOL OnContextRestored(int, const void*, void*) {
    JsPageReload();
    return EM_TRUE;
}
}  // namespace

namespace WebPage {
RefreshRate MeasuredRefreshRate() {
    double hz = JsPageRefreshHz();
    RefreshRate rate;
    // A measured 59.94 becomes 60, and 0.3 is raised to 1 so the rate is never zero. With no
    // measurement (0) the numerator keeps its default.
    if (std::isfinite(hz) && hz > 0) rate.numerator = static_cast<uint32_t>(std::max(1.0, std::round(hz)));
    rate.denominator = 1;
    return rate;
}

bool CanvasSize(int& width, int& height) {
    if (emscripten_get_canvas_element_size(CanvasSelector, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    return width > 0 && height > 0;
}

float CanvasPixelsPerCssPixel() {
    double cssWidth = 0, cssHeight = 0;
    int width = 0, height = 0;
    // A canvas without layout has no CSS width; returning 1 avoids dividing by zero. A 1600-pixel
    // buffer shown 800 CSS pixels wide gives 2.
    if (emscripten_get_element_css_size(CanvasSelector, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        !CanvasSize(width, height) || !(cssWidth > 0))
        return 1;
    return static_cast<float>(width / cssWidth);
}

ScreenInsets SafeAreaInsets() {
    float css[4] = {};
    JsPageInsets(css);
    float k = CanvasPixelsPerCssPixel();
    // The page's order is top, right, bottom, left, so the indices are shuffled to left, right,
    // top, bottom. At ratio 2, a top inset of 20 becomes 40.
    return {css[3] * k, css[1] * k, css[0] * k, css[2] * k};
}

void SendLogToConsole() {
    Log::AddSink([](const LogLine& line) {
        int severity = line.severity == LogSeverity::Error ? 0 : line.severity == LogSeverity::Warning ? 1 : 2;
        // Passing the length means the text needs no terminating zero.
        JsConsole(severity, line.text.data(), static_cast<int>(line.text.size()));
    });
}

void FirstFrameShown() { JsPageFirstFrame(); }

void MarkStartup(const char* name) { JsPageMark(name); }

void ShowFailure(const char* message) {
    Log::Error(message);
    JsPageFailure(message);
}

void ReloadWhenContextRestored() {
    emscripten_set_webglcontextlost_callback(CanvasSelector, nullptr, EM_FALSE,
                                             OnContextLost);
    emscripten_set_webglcontextrestored_callback(CanvasSelector, nullptr, EM_FALSE,
                                                 OnContextRestored);
}
}  // namespace WebPage
