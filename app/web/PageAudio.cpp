#include "PageAudio.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/audio/AudioSystem.h"

// The contexts are those of emscripten's OpenAL (its AL object lives in the same script).
EM_JS(void, JsInstallAudioUnlock, (), {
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

EM_JS(void, JsSetAudioContextsRunning, (int running), {
    if (typeof AL === "undefined") return;
    for (var id in AL.contexts) {
        var c = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (!c) continue;
        if (running) c.resume().catch(function() {});
        else c.suspend().catch(function() {});
    }
});

EM_JS(int, JsAudioContextState, (), {
    if (typeof AL === "undefined") return 0;
    for (var id in AL.contexts) {
        var c = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (!c) continue;
        return c.state === "running" ? 1 : c.state === "suspended" ? 2 : 3;
    }
    return 0;
});

// A page the player has already touched may start its sound without waiting for another gesture.
EM_JS(int, JsPageWasActivated, (), {
    return navigator.userActivation && navigator.userActivation.hasBeenActive ? 1 : 0;
});

EM_JS(int, JsPageHidden, (), { return document.hidden ? 1 : 0; });

namespace {
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    AudioDevice& device = AudioSystem::Device();
    if (e->hidden) {
        device.Suspend();
        JsSetAudioContextsRunning(0);
    } else {
        device.Resume();
        JsSetAudioContextsRunning(1);
    }
    return EM_FALSE;
}
}  // namespace

namespace PageAudio {
void Install() {
    JsInstallAudioUnlock();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    // A page opened in a background tab starts hidden and hears no change until shown.
    if (PageHidden()) {
        AudioSystem::Device().Suspend();
        JsSetAudioContextsRunning(0);
    }
}

void ContextMade() {
    if (PageHidden()) JsSetAudioContextsRunning(0);
    else if (JsPageWasActivated()) JsSetAudioContextsRunning(1);
}

bool PageHidden() { return JsPageHidden() != 0; }

std::string ContextState() {
    switch (JsAudioContextState()) {
        case 1: return "running";
        case 2: return "suspended";
        case 3: return "closed";
        default: return "none";
    }
}
}  // namespace PageAudio
