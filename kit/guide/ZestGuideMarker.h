#pragma once
// An authored step of a guide scenario: an interface element placed where the player is to
// tap, or where a drag begins or ends, with the spot to show. At run time the guide hides
// it (Init) and reads only its position and kinds. While authoring, the guide has it number
// itself and draw an arrow from a drag's start to its drop point (UpdateMarker).
//
// Expected children: "Arrow" with an image (and its rectangle), "Number" with a text label.
#include "kit/guide/MarkerType.h"
#include "kit/guide/SpotType.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

class Image;
class RectTransform;
class TextLabel;

namespace Zestworks {

class ZestGuide;

class ZestGuideMarker final : public Component {
    RS_COMPONENT(ZestGuideMarker)
public:
    MarkerType markerType = MarkerType::ClickHere;
    SpotType spotType = SpotType::Disabled;

    static void Reflect(TypeBuilder<ZestGuideMarker>& t);

    // Hides the marker for good; the argument is not used.
    void Init(ZestGuide* manager);
    // The authoring refresh: the label shows markerIndex; a DragThis followed by a DropHere
    // points its arrow at it, every other marker hides its arrow.
    void UpdateMarker(int markerIndex, ZestGuideMarker* nextMarker);

    // The arrow's world x and y, with z = 0.
    Vector3 arrowPos() const;

    int MarkerIndex() const { return _markerIndex; }
    ZestGuideMarker* NextMarker() const { return _nextMarker.Get(); }
    Image* Arrow() const;
    RectTransform* ArrowRect() const;
    TextLabel* IdText() const;

private:
    void ClickHere();
    void DropHere();
    void DragThis(ZestGuideMarker* nextMarker);
    void ShowArrow(ZestGuideMarker* nextMarker);
    void HideArrow();

    Ref<Image> arrow;
    Ref<TextLabel> idText;
    Ref<RectTransform> arrowRt;
    Ref<ZestGuideMarker> _nextMarker;
    int32_t _markerIndex = 0;
    bool _warnedMissingParts = false;
};

}  // namespace Zestworks
