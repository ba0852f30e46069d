/*
 * Works out how a guide marker looks while a scenario is being authored. UpdateMarker first finds
 * the parts that are not yet set, then stores the index and the following marker, writes the
 * number, and lets the marker's kind decide about the arrow. A drag start followed by a drop point
 * turns and stretches its arrow towards that point; the other cases switch the arrow image off.
 * Missing parts are skipped one by one, so a marker without a label can still draw its arrow.
 */
#include "kit/guide/ZestGuideMarker.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Zestworks {

RS_REGISTER_COMPONENT(ZestGuideMarker, Component)

namespace {
// Distance kept free between the arrow's tip and the next marker.
constexpr float kArrowGap = 30;

// The rotation that turns the x axis onto dir, as a transform's right direction is set.
// Straight back along -x turns about the screen's normal, so the arrow stays flat.
bool RightTowards(Vector3 dir, Quaternion& out) {
    // A zero direction has no heading, so the caller gets false and out is left untouched.
    const Vector3 to = dir.Normalized();
    if (to.SqrMagnitude() == 0) return false;
    const Vector3 from = Vector3::Right();
    // Rounding can push the dot product of two unit vectors just past 1, where the arc cosine is
    // undefined, hence the clamp. For dir (0, 5, 0) the dot is 0, the angle 90 degrees and the
    // axis +z.
    const float c = std::clamp(Vector3::Dot(from, to), -1.0f, 1.0f);
    Vector3 axis = Vector3::Cross(from, to);
    if (axis.SqrMagnitude() < 1e-12f) axis = Vector3::Forward();
    out = Quaternion::AngleAxis(Mathf::Acos(c) * Mathf::Rad2Deg, axis);
    return true;
}
}  // namespace

void ZestGuideMarker::Reflect(TypeBuilder<ZestGuideMarker>& t) {
    t.Field("markerType", &ZestGuideMarker::markerType)
        .Field("spotType", &ZestGuideMarker::spotType)
        .Field("arrow", &ZestGuideMarker::arrow)
        .Field("idText", &ZestGuideMarker::idText)
        .Field("arrowRt", &ZestGuideMarker::arrowRt);
}

void ZestGuideMarker::Init(ZestGuide*) { GetGameObject()->SetActive(false); }

void ZestGuideMarker::UpdateMarker(int markerIndex, ZestGuideMarker* nextMarker) {
    Transform* tr = GetTransform();
    // Fields already set win over the lookup by child name. The arrow comes before its rectangle
    // because the rectangle is taken from the arrow image's own object.
    if (!arrow)
        if (Transform* a = tr->Find("Arrow")) arrow = a->GetGameObject()->GetComponent<Image>();
    if (!arrowRt)
        if (Image* img = arrow.Get()) arrowRt = img->GetGameObject()->GetComponent<RectTransform>();
    if (!idText)
        if (Transform* n = tr->Find("Number")) idText = n->GetGameObject()->GetComponent<TextLabel>();
    if ((!arrow || !arrowRt || !idText) && !_warnedMissingParts) {
        // Once, not every frame of the authoring tool.
        _warnedMissingParts = true;
        Log::Warning("ZestGuideMarker needs an \"Arrow\" child with an image and a \"Number\" child with a text label.",
                     GetGameObject());
    }

    _markerIndex = markerIndex;
    // Must be stored before the switch: DragThis reads the next marker's kind through this field,
    // not through its argument.
    _nextMarker = nextMarker;
    if (TextLabel* label = idText.Get()) label->SetText(std::to_string(_markerIndex));

    switch (markerType) {
        case MarkerType::ClickHere: ClickHere(); break;
        case MarkerType::DropHere: DropHere(); break;
        case MarkerType::DragThis: DragThis(nextMarker); break;
    }
}

// Without an arrow image this gives the origin, which a caller can't tell from an arrow that
// really stands there.
Vector3 ZestGuideMarker::arrowPos() const {
    const Image* img = arrow.Get();
    if (!img) return {};
    const Vector3 p = img->GetTransform()->position();
    return {p.x, p.y, 0};
}

Image* ZestGuideMarker::Arrow() const { return arrow.Get(); }
RectTransform* ZestGuideMarker::ArrowRect() const { return arrowRt.Get(); }
TextLabel* ZestGuideMarker::IdText() const { return idText.Get(); }

void ZestGuideMarker::ClickHere() { HideArrow(); }

void ZestGuideMarker::DropHere() { HideArrow(); }

void ZestGuideMarker::DragThis(ZestGuideMarker* nextMarker) {
    const ZestGuideMarker* next = _nextMarker.Get();
    if (next && next->markerType == MarkerType::DropHere) ShowArrow(nextMarker);
    else HideArrow();
}

// Turns by world positions but takes the length from local ones, so the width is in the units of
// the markers' parent. Local positions (0, 0) and (300, 400) are 500 apart, giving a width of 470.
void ZestGuideMarker::ShowArrow(ZestGuideMarker* nextMarker) {
    if (!nextMarker) return;
    const Transform* self = GetTransform();
    const Transform* next = nextMarker->GetTransform();
    Image* img = arrow.Get();
    if (img) {
        Quaternion turn;
        // When both markers share a position there is no direction, and the arrow keeps its
        // previous rotation.
        if (RightTowards(next->position() - self->position(), turn)) img->GetTransform()->SetRotation(turn);
    }
    if (RectTransform* rt = arrowRt.Get()) {
        const Vector3 a = self->localPosition();
        const Vector3 b = next->localPosition();
        rt->SetWidth(Mathf::Hypot(b.x - a.x, b.y - a.y) - kArrowGap);
    }
    if (img) img->SetEnabled(true);
}

void ZestGuideMarker::HideArrow() {
    if (Image* img = arrow.Get()) img->SetEnabled(false);
}

}  // namespace Zestworks
