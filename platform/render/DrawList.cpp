/*
 * Gathers one frame's draw items and does the camera maths for placing them. Arguments are copied
 * into the lists, except a mesh, which is kept by pointer. Interface shapes share one record type
 * whose shape field tells which other fields count. Text bytes go into a common buffer, and each
 * text item holds its start and length there.
 */
#include "DrawList.h"

#include <algorithm>

#include "Mesh.h"

// The matrix places the camera in the world at unit scale; its inverse brings world points into
// camera space.
Matrix4x4 DrawCamera::ViewMatrix() const { return Matrix4x4::TRS(position, rotation, Vector3::One()).InverseAffine(); }

Matrix4x4 DrawCamera::ProjectionMatrix(float aspect) const {
    float h = cameraSize, w = cameraSize * aspect;
    return Matrix4x4::Orthographic(-w, w, -h, h, nearClip, farClip);
}

Vector3 DrawCamera::WorldToScreen(Vector3 world, int screenWidth, int screenHeight) const {
    // These values would lead to a division by zero below, so the result is a default vector.
    if (screenWidth <= 0 || screenHeight <= 0 || cameraSize == 0) return {};
    float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    Vector3 v = ViewMatrix().MultiplyPoint(world);
    float halfW = cameraSize * aspect;
    return {(v.x / halfW * 0.5f + 0.5f) * static_cast<float>(screenWidth),
            (v.y / cameraSize * 0.5f + 0.5f) * static_cast<float>(screenHeight), v.z};
}

void DrawList::Clear() {
    _meshes.clear();
    _particles.clear();
    _ui.clear();
    _text.clear();
}

void DrawList::AddMesh(const Mesh& mesh, const Matrix4x4& world, Color color) {
    _meshes.push_back({&mesh, world, color});
}

void DrawList::AddParticle(Vector3 position, float size, Color color) {
    _particles.push_back({position, size, color});
}

void DrawList::AddRect(ScreenRect rect, Color color, float cornerRadius, float rotation) {
    UiDraw d;
    d.shape = UiShape::Rect;
    d.rect = rect;
    d.color = color;
    d.cornerRadius = cornerRadius;
    d.rotation = rotation;
    _ui.push_back(d);
}

void DrawList::AddCircle(Vector2 center, float radius, Color color) {
    UiDraw d;
    d.shape = UiShape::Circle;
    // The disc's bounding square: radius 30 at (100, 100) gives x = 70, y = 70 and sides of 60.
    d.rect = ScreenRect::Centered(center, {radius * 2, radius * 2});
    d.color = color;
    _ui.push_back(d);
}

void DrawList::AddSoftSpot(Vector2 center, float radius, Color color) {
    UiDraw d;
    d.shape = UiShape::SoftSpot;
    d.rect = ScreenRect::Centered(center, {radius * 2, radius * 2});
    d.color = color;
    _ui.push_back(d);
}

void DrawList::AddHand(Vector2 fingertip, float height, bool pressed, float rotation, Color tint) {
    UiDraw d;
    d.shape = UiShape::Hand;
    d.rect = {fingertip.x, fingertip.y, height, height};
    d.color = tint;
    d.rotation = rotation;
    d.pressed = pressed;
    _ui.push_back(d);
}

void DrawList::AddText(std::string_view utf8, ScreenRect rect, float pixelSize, Color color, TextAlign align,
                       bool bold, bool wrap) {
    // The negated test drops a NaN size too. Nothing is added in these cases, which the overload
    // for a centre point has to allow for.
    if (utf8.empty() || !(pixelSize > 0)) return;
    UiDraw d;
    d.shape = UiShape::Text;
    d.rect = rect;
    d.color = color;
    d.align = align;
    d.bold = bold;
    // A rect without width gives no line length to break at.
    d.wrap = wrap && rect.width > 0;
    d.pixelSize = pixelSize;
    // Taken before the append: with 5 bytes already stored, a text of 3 gets start 5 and length 3.
    // Offsets stay right when the buffer grows and moves, where pointers would not.
    d.textStart = static_cast<uint32_t>(_text.size());
    d.textLength = static_cast<uint32_t>(utf8.size());
    _text.append(utf8);
    _ui.push_back(d);
}

void DrawList::AddText(std::string_view utf8, Vector2 center, float pixelSize, Color color, bool bold) {
    size_t before = _ui.size();
    AddText(utf8, ScreenRect{center.x, center.y, 0, 0}, pixelSize, color, TextAlign::Center, bold);
    // If the text was rejected, the last item is an earlier one and must not be altered.
    if (_ui.size() > before) _ui.back().wrap = false;
}

// The view points into _text, so it holds only until the next AddText or Clear.
std::string_view DrawList::Text(const UiDraw& item) const {
    if (item.shape != UiShape::Text || item.textStart > _text.size()) return {};
    // The start was checked above, so the subtraction cannot wrap; the length is cut to what the
    // buffer holds.
    size_t len = std::min<size_t>(item.textLength, _text.size() - item.textStart);
    return std::string_view(_text).substr(item.textStart, len);
}
