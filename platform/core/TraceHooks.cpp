#include "TraceHooks.h"

namespace {
struct Hooks {
    TraceHooks::NameHook event, sound;
    TraceHooks::MusicHook music;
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
void SetEventHook(NameHook hook) { Get().event = std::move(hook); }
void SetSoundHook(NameHook hook) { Get().sound = std::move(hook); }
void SetMusicHook(MusicHook hook) { Get().music = std::move(hook); }
}  // namespace TraceHooks
