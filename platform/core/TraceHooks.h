#pragma once
// Where the game reports moments that a run's trace records (the simulator installs the
// hooks; unset, each report does nothing). Game and kit code call these, never app/.
#include <functional>
#include <string_view>

namespace TraceHooks {
// Every raise of a hub event, by its name ("OnLevelStarted"), subscribed or not.
void Event(std::string_view name);
// One sound effect actually started, by its sound description's asset name.
void Sound(std::string_view name);
// The soundtrack started (true) or stopped (false).
void Music(bool playing);

using NameHook = std::function<void(std::string_view name)>;
using MusicHook = std::function<void(bool playing)>;
// An empty function removes the hook.
void SetEventHook(NameHook hook);
void SetSoundHook(NameHook hook);
void SetMusicHook(MusicHook hook);
}  // namespace TraceHooks
