#pragma once
// What the page shows its tests (and anyone at the console): two functions exported from
// the program, each returning JSON text, which index.html wraps as Rootswing.query(name)
// and Rootswing.state(). Points are canvas pixels from the bottom-left, like the game's
// own screen space; the page turns them into page coordinates. They only read.
class RedrawGate;

// The gate whose counts TestHookState reports (frames drawn and skipped); it must outlive
// the page's use of the hook.
void TestHookWatchRedraws(const RedrawGate& gate);
// Counts the game's sounds as they start, for TestHookState ("sounds": clip names are
// not kept, only how many played).
void TestHookCountSounds();

extern "C" {
// The first active object named so (or at the path "A/B/C"): its name, its screen point
// (an interface object's rectangle centre, else where the main camera sees its tap
// collider), an interface object's screen rectangle [x, y, width, height] and, for a
// turner, whether it can be tapped now. "null" when none is active.
const char* TestHookQuery(const char* nameOrPath);
// The frame, the clocks, the screen, the presses so far and where the latest one was,
// the live level's name, whether input is blocked or a
// turner moves, every active turner with its path and point, the guide's hand, the
// state of the sound, the sounds played, the frames drawn and skipped, the safe area and the pixels per dp.
const char* TestHookState();
}
