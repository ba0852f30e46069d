#pragma once
// The frame loop's write access to the clocks; only the loop and tests include this.
#include <functional>

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double gameTime = 0;
    double unscaledTime = 0;
    double realTime = 0;
    int frameCount = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    bool inFixedStep = false;
    double fixedTime = 0;
};

TimeState& GetTimeState();
void ResetTimeState();

