#pragma once
// A tiny scene for when the assets hold no authored one: a camera, a blinking marker, a
// label counting taps and a start button, enough to show each kind of trace line.
void BuildDemoScene();
