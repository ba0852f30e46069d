#pragma once
// Turns the scene as it stands into one frame's DrawList, with no graphics API, so the
// window, the headless shots and the simulator's measurements draw the same thing:
//  - the main camera's pose, size, clip planes and background (no live main camera: no
//    3D);
//  - every enabled mesh and skinned mesh renderer on an active object, in hierarchy
//    order, with its object's world matrix and its material's colour (none: white);
//  - the particles of every enabled particle system that is playing;
//  - on top, every active root canvas (lower sortingOrder first, then hierarchy order)
//    with its images and text labels in hierarchy order, an object's components in their
//    order. Colours are multiplied by the alpha of every enabled CanvasGroup on the way
//    down; a group at alpha 0 hides its subtree.
//
// Images by shape: "rect" and "rounded" (cornerRadius in reference pixels) keep their
// rotation; "circle" and "spot" (a soft highlight) fill the disc inscribed in the
// rectangle; "hand" and "handPressed" draw the guide's hand with its fingertip at the
// object's position, as tall as the rectangle, leaning with the object. Any other shape
// draws as "rect". The image of a button that cannot be pressed now is drawn dimmed.
// Text sizes scale with the canvas (and any scale of the label's own objects).
//
// Keep one builder and one list and reuse both: once they have seen a frame's worth of
// items, building allocates nothing.
#include <vector>

#include "platform/core/Matrix4x4.h"
#include "platform/render/DrawList.h"

class Scene;
class Transform;

class SceneDrawList {
public:
    // Empties the list and fills it from the scene; the screen size is Screen's.
    void Build(const Scene& scene, DrawList& list);

private:
    struct RootCanvas {
        const Transform* transform;
        Matrix4x4 world;  // of the canvas object's parent
        float alpha;      // of the groups above the canvas
        int sortingOrder;
    };

    void Walk3D(const Transform& t, const Matrix4x4& parentWorld, float alpha, bool inCanvas, DrawList& list);
    void WalkUi(const Transform& t, const Matrix4x4& parentWorld, float alpha, DrawList& list) const;

    std::vector<RootCanvas> _canvases;
};
