#include "TraceHooks.h"

namespace {
struct Hooks {
    TraceHooks::NameHook event, sound;
    TraceHooks::MusicHook music;
    TraceHooks::ContactHook contact;
};
Hooks& Get() {
    static Hooks h;
    return h;
}
}  // namespace

namespace TraceHooks {
void Event(std::string_view name) {
    if (auto& h = Get().event) h(name);
}
void Sound(std::string_view name) {
    if (auto& h = Get().sound) h(name);
}
void Music(bool playing) {
    if (auto& h = Get().music) h(playing);
}
void Contact(bool begin, const GameObject& a, const GameObject& b, std::string_view verdict) {
    if (auto& h = Get().contact) h(begin, a, b, verdict);
}
void SetContactHook(ContactHook hook) { Get().contact = std::move(hook); }
void SetEventHook(NameHook hook) { Get().event = std::move(hook); }
void SetSoundHook(NameHook hook) { Get().sound = std::move(hook); }
void SetMusicHook(MusicHook hook) { Get().music = std::move(hook); }
}  // namespace TraceHooks
