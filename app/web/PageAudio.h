#pragma once
// Sound on a page. Browsers start a page's audio only from a player's gesture, so the
// page's audio contexts are resumed from the first touch, click or key (and from every
// later one while they are still held back). A hidden tab pauses every voice and the
// contexts at once; showing it again resumes them where they were.
#include <string>

namespace PageAudio {
void Install();
// After the audio context is made (which may be after Install, and after a gesture): it
// is held while the page hides, and runs at once if the player has touched the page.
void ContextMade();
// Whether the page hides now.
bool PageHidden();
// The state of the page's audio: "running", "suspended", "closed", or "none" without one.
std::string ContextState();
}  // namespace PageAudio
