/*
 * Answers queries about the running game with JSON text. TestHookQuery describes one object;
 * TestHookState gathers the clock, screen, input, level, turners, guide and audio. Both build a
 * Json value and pass it to Reply, which keeps the text in the shared g_reply and returns a
 * pointer to it, so a caller must copy one answer before asking again. The redraw and sound
 * figures stay 0 until TestHookWatchRedraws and TestHookCountSounds have been called.
 */
#include "TestHook.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PageAudio.h"
#include "PointerInput.h"
#include "app/lib/TapTarget.h"
#include "game/flow/LevelController.h"
#include "game/puzzle/InputManager.h"
#include "game/puzzle/Turner.h"
#include "kit/guide/ZestCursor.h"
#include "kit/audio/ZestAudio.h"
#include "kit/guide/ZestGuide.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Core.h"
#include "platform/core/TraceHooks.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/RedrawGate.h"
#include "platform/ui/RectTransform.h"

namespace {
using Json = nlohmann::ordered_json;

std::string g_reply;  // the text last handed out; valid until the next call
const RedrawGate* g_redraws = nullptr;  // not owned: the page's game keeps it
int g_soundsPlayed = 0;

const char* Reply(const Json& j) {
    // Written on one line. The replace handler puts U+FFFD for invalid UTF-8, where the default
    // one would throw on such an object name.
    g_reply = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return g_reply.c_str();
}

std::string PathOf(const GameObject& object) {
    std::string path = object.GetName();
    // Each parent goes in front, so an object C under B under A gives "A/B/C".
    for (const GameObject* p = object.ParentObject(); p; p = p->ParentObject()) path = p->GetName() + "/" + path;
    return path;
}

Json Point(Vector2 p) { return Json::array({p.x, p.y}); }

// A UI object answers with the centre of its screen rectangle, and this is tried first. Other
// objects need a tap target; without one the point is null.
Json ScreenPointOf(const GameObject& object) {
    if (object.GetComponent<RectTransform>()) return Point(ScreenRectOf(object).Center());
    if (auto p = TapTargetScreenPoint(object)) return Point(*p);
    return nullptr;
}

// Judged by the collider alone: a turner with no BoxCollider, or a disabled one, is not tappable.
// Input being blocked is reported separately, as inputBlocked in the state.
bool Tappable(const Turner& turner) {
    const BoxCollider* tap = turner.GetGameObject()->GetComponent<BoxCollider>();
    return tap && tap->IsEnabled();
}

// The name, path and point keys are there for every object, while rect needs a RectTransform, and
// tappable and moving need a Turner, so a reader must allow for their absence.
Json Describe(const GameObject& object) {
    Json j;
    j["name"] = object.GetName();
    j["path"] = PathOf(object);
    j["point"] = ScreenPointOf(object);
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        UiRect r = rt->ScreenRect();
        j["rect"] = Json::array({r.x, r.y, r.width, r.height});
    }
    if (const Turner* turner = object.GetComponent<Turner>()) {
        j["tappable"] = Tappable(*turner);
        j["moving"] = turner->IsMoving();
    }
    return j;
}
}  // namespace

// Keeps only the address, so the gate must outlive every later TestHookState call.
void TestHookWatchRedraws(const RedrawGate& gate) { g_redraws = &gate; }

void TestHookCountSounds() {
    // Sounds are reported to the trace observers, as in the simulator.
    struct SoundCounter final : TraceObserver {
        void Sound(std::string_view) override { ++g_soundsPlayed; }
    };
    // Static because the observer list holds its address after this function returns. The flag
    // below keeps a repeated call from registering it again.
    static SoundCounter counter;
    static bool added = false;
    if (!added) TraceHooks::AddObserver(&counter);
    added = true;
}

extern "C" {
const char* TestHookQuery(const char* nameOrPath) {
    Scene* scene = Scene::Current();
    // No scene, a null name and a name that finds nothing all end in the same answer, JSON null.
    GameObject* object = scene && nameOrPath ? scene->Find(nameOrPath) : nullptr;
    return Reply(object ? Describe(*object) : Json(nullptr));
}

const char* TestHookState() {
    Json j;
    j["frame"] = Time::FrameCount();
    j["time"] = Time::UnscaledTime();
    j["realTime"] = Time::RealTime();
    j["screen"] = Json::array({Screen::Width(), Screen::Height()});
    RefreshRate rate = Application::DisplayRefreshRate();
    j["refreshRate"] = Json::array({rate.numerator, rate.denominator});
    j["targetFrameRate"] = Application::TargetFrameRate();
    j["presses"] = PointerInput::PressCount();
    j["pointer"] = Point(Input::PointerPosition());
    j["framesDrawn"] = g_redraws ? g_redraws->FramesDrawn() : 0;
    j["framesSkipped"] = g_redraws ? g_redraws->FramesSkipped() : 0;
    PixelRect safe = Screen::SafeArea();
    j["safeArea"] = Json::array({safe.x, safe.y, safe.width, safe.height});
    j["pixelsPerDp"] = Screen::PixelsPerDp();

    Scene* scene = Scene::Current();
    // From here on a missing scene or component gives null and the key stays, so a reader can tell
    // "no InputManager" from "input not blocked".
    const LevelController* level = scene ? scene->FindObjectOfType<LevelController>() : nullptr;
    j["level"] = level ? Json(level->GetGameObjectName()) : Json(nullptr);
    const InputManager* input = scene ? scene->FindObjectOfType<InputManager>() : nullptr;
    j["inputBlocked"] = input ? Json(input->isBlocked) : Json(nullptr);
    j["turnerMoving"] = input ? Json(input->AnyTurnerMoving()) : Json(nullptr);

    Json turners = Json::array();
    // Without a scene the list is empty, not null.
    if (scene) {
        std::vector<Turner*> found;
        scene->FindObjectsOfType(found);
        for (const Turner* t : found) turners.push_back(Describe(*t->GetGameObject()));
    }
    j["turners"] = std::move(turners);

    const auto* guide = scene ? scene->FindObjectOfType<Zestworks::ZestGuide>() : nullptr;
    Json hand = nullptr;
    // The hand has a position only while the guide is open and has a cursor; otherwise guideHand
    // is null.
    if (guide && guide->IsOpen() && guide->cursor) {
        Vector3 p = guide->cursor->GetTransform()->position();  // an overlay's world point is its screen point
        hand = Point({p.x, p.y});
    }
    j["guideHand"] = std::move(hand);

    AudioDevice& device = AudioSystem::Device();
    j["sounds"] = g_soundsPlayed;
    // Every inner pair starts with a string, which makes the library build an object here and not
    // an array of arrays.
    j["audio"] = {{"audible", device.IsAudible()},
                  {"suspended", device.IsSuspended()},
                  {"voices", device.LiveVoiceCount()},
                  {"context", PageAudio::ContextState()}};
    return Reply(j);
}
}
