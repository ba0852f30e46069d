#pragma once
// A scene with a fixed 1/60 s clock, an overlay canvas and helpers to build interface
// rectangles; the screen size and insets are put back afterwards.
#include "platform/core/Core.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <memory>

struct UiFixture {
    Scene scene;
    FrameLoop loop{scene, std::make_unique<FixedClock>(1.0 / 60.0)};
    Canvas* canvas = nullptr;

    explicit UiFixture(int width = 1080, int height = 1920) {
        Screen::SetSize(width, height);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    ~UiFixture() {
        Screen::SetSize(1080, 1920);
        Screen::SetSafeAreaInsets({});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }

    RectTransform* Rect(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                        Vector2 anchoredPosition, Vector2 sizeDelta) {
        auto* go = GameObject::Create(name, parent ? parent : canvas->GetTransform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = anchoredPosition;
        rt->sizeDelta = sizeDelta;
        rt->ApplyLayout();
        return rt;
    }
};
