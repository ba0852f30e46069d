#pragma once
// A scene with a set-up tween scheduler and a clock of 1/64 s a frame, so that progress
// values are exact binary fractions (a 0.5 s run is 32 steps).
#include "kit/tween/ZestTween.h"
#include "kit/tween/ZestTweenExtensions.h"
#include "kit/tween/ZestTweeners.h"
#include "platform/core/Core.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tween_test {

inline constexpr double kDt = 1.0 / 64.0;

// (frame, value) of every call of a value callback.
struct Trace {
    std::vector<std::pair<int, float>> steps;
    ValueCallback<float> Record() {
        return ValueCallback<float>::Free([this](float v) { steps.emplace_back(Time::FrameCount(), v); });
    }
    int FirstFrameAbove(float v) const {
        for (auto& s : steps)
            if (s.second > v) return s.first;
        return -1;
    }
    int CountInFrame(int frame) const {
        int n = 0;
        for (auto& s : steps) n += s.first == frame;
        return n;
    }
    float Last() const { return steps.empty() ? -1.0f : steps.back().second; }
};

inline void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
}

struct Counter {
    int count = 0;
    std::vector<int> frames;
    Callback Make() {
        return Callback::Free([this] {
            ++count;
            frames.push_back(Time::FrameCount());
        });
    }
};

// One scene; tests that compare several set-ups make one world per case.
struct TweenWorld {
    explicit TweenWorld(Zestworks::YieldType yield = Zestworks::YieldType::Update, double dt = kDt)
        : loop(scene, std::make_unique<FixedClock>(dt)) {
        // Fields first, then set-up: the scheduler's set-up publishes the curves.
        GameObject* go = GameObject::Create("ZestTween");
        go->SetActive(false);
        zt = go->AddComponent<Zestworks::ZestTween>();
        zt->curves = std::make_shared<Zestworks::ZestCurves>();
        zt->yieldType = yield;
        go->SetActive(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    // Runs frames up to and including `frame`.
    void RunThrough(int frame) {
        while (loop.NextFrame() <= frame) loop.RunFrame();
    }
    Transform* MakeTransform(const char* name, Vector3 position = {}) {
        Transform* t = GameObject::Create(name)->GetTransform();
        t->SetPosition(position);
        return t;
    }

    Scene scene;
    FrameLoop loop;
    Zestworks::ZestTween* zt = nullptr;
};

class TweenFixture : public ::testing::Test, public TweenWorld {};

}  // namespace tween_test
