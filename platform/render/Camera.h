#pragma once
// The orthographic camera: looks along its forward (+z), portrait; orthographicSize is half
// the visible height in world units. Screen points are pixels from the bottom-left.
#include "platform/core/Component.h"

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
};

class Camera final : public Component {
    RS_COMPONENT(Camera)
public:
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.93f, 0.91f, 0.97f, 1};

    static void Reflect(TypeBuilder<Camera>& t);
    void Awake() override;  // becomes the scene's main camera when there is none

    // x, y in pixels; z the distance in front of the camera along its forward.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    float Aspect() const;  // width / height of the screen

    // Zooms and moves the camera in its own plane so that the world area (its corners in
    // the camera's right and up axes) shows centred in the screen rectangle given in pixels,
    // as large as fits, but never with a half-height below minOrthographicSize.
    void Frame(Vector2 areaMin, Vector2 areaMax, Vector2 screenMin, Vector2 screenMax, float minOrthographicSize);
    static Camera* Main();
};
