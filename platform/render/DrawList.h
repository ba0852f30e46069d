#pragma once
// What one frame draws: the camera, the background, the 3D meshes, the particles and the
// interface items (drawn after the scene, in the order they were added). A renderer turns
// a list into pixels; the list itself knows nothing of any graphics API.
//
// A list is meant to be kept and refilled every frame: Clear() empties it but keeps its
// storage, so a list that has seen a frame's worth of items adds the next frame's without
// allocating.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

class Mesh;

// Orthographic camera, left-handed: x right, y up, looking along its forward (+z).
struct DrawCamera {
    Vector3 position{0, 0, -10};
    Quaternion rotation = Quaternion::Identity();
    float cameraSize = 10;  // half the visible height, in world units
    float nearClip = 0.3f;
    float farClip = 1000;

    Vector3 Forward() const { return rotation * Vector3::Forward(); }
    Matrix4x4 ViewMatrix() const;                      // world to camera space
    Matrix4x4 ProjectionMatrix(float aspect) const;    // camera space to GL clip space
    // Screen pixels from the bottom-left; z is the distance in front of the camera.
    Vector3 WorldToScreen(Vector3 world, int screenWidth, int screenHeight) const;
};

// Pixels from the bottom-left corner of the screen.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    static ScreenRect Centered(Vector2 center, Vector2 size) {
        return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    }
};

struct MeshDraw {
    const Mesh* mesh = nullptr;  // not owned; must outlive the draw
    Matrix4x4 world;
    Color color;                 // the material's main colour; alpha below 1 blends
};

// A round camera-facing sprite.
struct ParticleDraw {
    Vector3 position;
    float size = 0.1f;  // diameter in world units
    Color color;
};

enum class UiShape : uint8_t {
    Rect,      // filled rectangle, optionally with rounded corners
    Circle,    // filled disc inscribed in the rect
    SoftSpot,  // disc whose colour falls off smoothly from the centre to the rim
    Hand,      // the guide's pointing hand
    Text,
};

enum class TextAlign : uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct UiDraw {
    UiShape shape = UiShape::Rect;
    ScreenRect rect;        // Hand: x, y is the fingertip and height the hand's height
    Color color;            // Hand: a tint (its alpha fades the whole hand)
    float cornerRadius = 0; // Rect, in pixels
    float rotation = 0;     // degrees counter-clockwise, about the rect's centre (Hand: the fingertip)
    bool pressed = false;   // Hand
    bool bold = false;      // Text
    bool wrap = false;      // Text: break lines to fit rect.width
    TextAlign align = TextAlign::Center;
    float pixelSize = 0;    // Text: the font's em size in pixels
    uint32_t textStart = 0, textLength = 0;  // Text: the bytes in the list's text buffer
};

class DrawList {
public:
    DrawCamera camera;
    Color background{0.93f, 0.90f, 0.97f, 1};
    int screenWidth = 1080;
    int screenHeight = 1920;

    // Empties the items; the camera, background and screen size stay.
    void Clear();

    void AddMesh(const Mesh& mesh, const Matrix4x4& world, Color color);
    void AddParticle(Vector3 position, float size, Color color);

    void AddRect(ScreenRect rect, Color color, float cornerRadius = 0, float rotation = 0);
    void AddCircle(Vector2 center, float radius, Color color);
    void AddSoftSpot(Vector2 center, float radius, Color color);
    void AddHand(Vector2 fingertip, float height, bool pressed, float rotation = 0, Color tint = Color::White());
    // Text laid out inside rect (aligned, broken into lines to fit its width unless wrap
    // is false); newlines break lines. Invalid UTF-8 shows as replacement glyphs.
    void AddText(std::string_view utf8, ScreenRect rect, float pixelSize, Color color,
                 TextAlign align = TextAlign::Center, bool bold = false, bool wrap = true);
    // One or more lines centred on a point, never wrapped.
    void AddText(std::string_view utf8, Vector2 center, float pixelSize, Color color, bool bold = false);

    const std::vector<MeshDraw>& Meshes() const { return _meshes; }
    const std::vector<ParticleDraw>& Particles() const { return _particles; }
    const std::vector<UiDraw>& Ui() const { return _ui; }
    std::string_view Text(const UiDraw& item) const;
    bool Empty() const { return _meshes.empty() && _particles.empty() && _ui.empty(); }

private:
    std::vector<MeshDraw> _meshes;
    std::vector<ParticleDraw> _particles;
    std::vector<UiDraw> _ui;
    std::string _text;
};
