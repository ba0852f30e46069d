#pragma once
// The answer to a press that took nothing: a small ring grows and fades where it landed, so
// a player sees the tap arrived and missed. One per scene (`instance`), on an interface
// object with an image; the input manager shows it.
#include "platform/core/Component.h"

class Image;

class TapRipple final : public Component {
    RS_COMPONENT(TapRipple)
public:
    static inline Ref<TapRipple> instance;
    float diameterDp = 56;    // at its widest
    float duration = 0.35f;   // seconds from the press until it has faded
    float startAlpha = 0.55f;
    static void Reflect(TypeBuilder<TapRipple>& t);

    void Awake() override;
    void Update() override;

    // At a screen point (pixels from the bottom-left); nothing when there is no ripple.
    static void Show(Vector2 screenPoint);
    bool IsShowing() const { return _age < duration; }

private:
    void Apply();

    Ref<Image> _image;
    float _age = 1e9f;
};
