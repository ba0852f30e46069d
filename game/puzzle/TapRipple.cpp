/*
 * Plays one reusable ring: Show moves it and resets its age, Update advances the age, and Apply
 * derives opacity and scale from it. An age past the duration means hidden, which is also the
 * starting state.
 */
#include "TapRipple.h"

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

RS_REGISTER_COMPONENT(TapRipple, Component)

void TapRipple::Reflect(TypeBuilder<TapRipple>& t) {
    t.Field("diameterDp", &TapRipple::diameterDp).Field("duration", &TapRipple::duration).Field("startAlpha", &TapRipple::startAlpha);
}

void TapRipple::Awake() {
    instance = this;
    _image = GetComponent<Image>();
    // Drawn once at its huge initial age, so the ring starts fully transparent.
    Apply();
}

void TapRipple::Show(Vector2 p) {
    TapRipple* r = instance.Get();
    if (!r) return;
    r->GetTransform()->SetPosition({p.x, p.y, r->GetTransform()->position().z});
    r->_age = 0;
    r->Apply();
}

void TapRipple::Update() {
    if (!IsShowing()) return;
    // Unscaled time lets the ring fade even while game time is slowed or stopped.
    _age += Time::UnscaledDeltaTime();
    Apply();
}

void TapRipple::Apply() {
    Image* image = _image.Get();
    if (!image) return;
    float t = duration > 0 ? std::clamp(_age / duration, 0.0f, 1.0f) : 1.0f;
    // Halfway through, the default 0.55 gives 0.275 here and grow below is 0.85.
    image->color.a = startAlpha * (1 - t);
    // Grows from 40 % to full size, eased out; sized in dp whatever the canvas scale.
    float grow = 0.4f + 0.6f * (1 - (1 - t) * (1 - t));
    Transform* tr = GetTransform();
    Transform* parent = tr->GetParent();
    float parentScale = parent ? parent->lossyScale().x : 1.0f;
    // Dividing by the parent's scale cancels it out; the floor avoids dividing by zero.
    float unit = diameterDp * Screen::PixelsPerDp() / std::max(parentScale, 1e-6f);
    const RectTransform* rt = GetComponent<RectTransform>();
    float authored = rt ? std::max(rt->Size().x, 1.0f) : 100.0f;
    float s = grow * unit / authored;
    tr->SetLocalScale({s, s, s});
}
