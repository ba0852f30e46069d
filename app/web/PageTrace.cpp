/*
 * Gives the trace an ordinary output stream whose characters go straight to a JavaScript array on
 * the page, which the first write creates.
 */
#include "PageTrace.h"

#include <emscripten/emscripten.h>

#include <streambuf>

EM_JS(int, JsTraceRequested, (), {
    try {
        // Only the parameter's presence counts, so "?trace=0" asks for a trace too.
        return new URLSearchParams(window.location.search).has("trace") ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, JsTraceAppend, (const char* text, int length), {
    if (!window.rootswingTrace) window.rootswingTrace = [];
    window.rootswingTrace.push(UTF8ToString(text, length));
});

namespace {
// The trace writes each line in one piece, so each piece is pushed as it comes.
class PageBuffer final : public std::streambuf {
protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        JsTraceAppend(s, static_cast<int>(n));
        return n;
    }
    // No put area is ever set, so a character put singly arrives here and becomes its own entry.
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            char ch = traits_type::to_char_type(c);
            JsTraceAppend(&ch, 1);
        }
        return traits_type::not_eof(c);
    }
};
}  // namespace

namespace PageTrace {
bool Requested() { return JsTraceRequested() != 0; }

std::ostream& Stream() {
    // Built before the stream that points to it, and so destroyed after it.
    static PageBuffer buffer;
    static std::ostream stream(&buffer);
    return stream;
}
}  // namespace PageTrace
