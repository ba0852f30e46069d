#include "RedrawGate.h"


namespace {
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!(a.m[c][r] == b.m[c][r])) return false;
    return true;
}

bool SameCamera(const DrawCamera& a, const DrawCamera& b) {
    return a.position == b.position && a.rotation == b.rotation && a.cameraSize == b.cameraSize &&
           a.nearClip == b.nearClip && a.farClip == b.farClip;
}

bool SameRect(const ScreenRect& a, const ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool SameUi(const DrawList& la, const UiDraw& a, const DrawList& lb, const UiDraw& b) {
    return a.shape == b.shape && SameRect(a.rect, b.rect) && a.color == b.color && a.cornerRadius == b.cornerRadius &&
           a.rotation == b.rotation && a.pressed == b.pressed && a.bold == b.bold && a.wrap == b.wrap &&
           a.align == b.align && a.pixelSize == b.pixelSize && la.Text(a) == lb.Text(b);
}
}  // namespace

bool SameDrawing(const DrawList& a, const DrawList& b) {
    if (a.screenWidth != b.screenWidth || a.screenHeight != b.screenHeight || !(a.background == b.background) ||
        !SameCamera(a.camera, b.camera))
        return false;
    const auto &ma = a.Meshes(), &mb = b.Meshes();
    const auto &pa = a.Particles(), &pb = b.Particles();
    const auto &ua = a.Ui(), &ub = b.Ui();
    if (ma.size() != mb.size() || pa.size() != pb.size() || ua.size() != ub.size()) return false;
    for (size_t i = 0; i < ma.size(); ++i)
        if (ma[i].mesh != mb[i].mesh || !(ma[i].color == mb[i].color) || !SameMatrix(ma[i].world, mb[i].world))
            return false;
    for (size_t i = 0; i < pa.size(); ++i)
        if (!(pa[i].position == pb[i].position) || !(pa[i].size == pb[i].size) || !(pa[i].color == pb[i].color))
            return false;
    for (size_t i = 0; i < ua.size(); ++i)
        if (!SameUi(a, ua[i], b, ub[i])) return false;
    return true;
}

bool RedrawGate::ShouldDraw(const DrawList& list) {
    if (_valid && SameDrawing(list, _last)) {
        ++_framesSkipped;
        return false;
    }
    _last = list;  // copy-assignment reuses the copy's storage once it is large enough
    _valid = true;
    ++_framesDrawn;
    return true;
}
