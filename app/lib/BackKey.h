#pragma once
// What the Back key (Escape on a keyboard) does in the game: it closes the panel on top,
// as that panel's own close button would (with its click). The privacy panel opens above
// the settings panel, so it closes first. The start, win and fail panels have no close
// button and stay. Call it inside a frame (the input step), like a button press.
class Scene;

// False when no panel that can be closed is open.
bool CloseTopPanel(Scene& scene);
