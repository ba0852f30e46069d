#include "PageAudio.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/audio/AudioSystem.h"

// The contexts are those of emscripten's OpenAL (its AL object lives in the same script).
EM_JS(void, rs_audio_install_unlock, (), {
    var resume = function() {
        if (document.hidden || typeof AL === "undefined") return;
        for (var id in AL.contexts) {
            var c = AL.contexts[id] && AL.contexts[id].audioCtx;
            if (c && c.state === "suspended") c.resume().catch(function() {});
        }
    };
    // touchend and pointerup count as gestures where touchstart does not.
    ["touchend", "pointerup", "mousedown", "keydown", "click"].forEach(function(type) {
        document.addEventListener(type, resume, {capture: true, passive: true});
    });
});

EM_JS(void, rs_audio_set_contexts_running, (int running), {
    if (typeof AL === "undefined") return;
    for (var id in AL.contexts) {
        var c = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (!c) continue;
        if (running) c.resume().catch(function() {});
        else c.suspend().catch(function() {});
    }
});

EM_JS(int, rs_audio_context_state, (), {
    if (typeof AL === "undefined") return 0;
    for (var id in AL.contexts) {
        var c = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (!c) continue;
        return c.state === "running" ? 1 : c.state === "suspended" ? 2 : 3;
    }
    return 0;
});

EM_JS(int, rs_page_hidden, (), { return document.hidden ? 1 : 0; });

namespace {
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    AudioDevice& device = AudioSystem::Device();
    if (e->hidden) {
        device.Suspend();
        rs_audio_set_contexts_running(0);
    } else {
        device.Resume();
        rs_audio_set_contexts_running(1);
    }
    return EM_FALSE;
}
}  // namespace

namespace PageAudio {
void Install() {
    rs_audio_install_unlock();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    // A page opened in a background tab starts hidden and hears no change until shown.
    if (PageHidden()) {
        AudioSystem::Device().Suspend();
        rs_audio_set_contexts_running(0);
    }
}

bool PageHidden() { return rs_page_hidden() != 0; }

std::string ContextState() {
    switch (rs_audio_context_state()) {
        case 1: return "running";
        case 2: return "suspended";
        case 3: return "closed";
        default: return "none";
    }
}
}  // namespace PageAudio
