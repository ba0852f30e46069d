#pragma once
// Where the game reports moments that a run's trace records (the simulator installs the
// hooks; unset, each report does nothing). Game and kit code call these, never app/.
#include <functional>
#include <string_view>

class GameObject;

namespace TraceHooks {
// Every raise of a hub event, by its name ("OnLevelStarted"), subscribed or not.
void Event(std::string_view name);
// One sound effect actually started, by its sound description's asset name.
void Sound(std::string_view name);
// The soundtrack started (true) or stopped (false).
void Music(bool playing);

// A contact that matters to play, in the frame it is handled: a the moving side's object,
// b the other's; begin or end; what the game made of it ("seat", "crash", "unseat",
// "ignored").
void Contact(bool begin, const GameObject& a, const GameObject& b, std::string_view verdict);

using NameHook = std::function<void(std::string_view name)>;
using MusicHook = std::function<void(bool playing)>;
// An empty function removes the hook.
void SetEventHook(NameHook hook);
void SetSoundHook(NameHook hook);
void SetMusicHook(MusicHook hook);
using ContactHook = std::function<void(bool begin, const GameObject& a, const GameObject& b, std::string_view verdict)>;
void SetContactHook(ContactHook hook);
}  // namespace TraceHooks
