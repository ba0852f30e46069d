/*
 * Draws one level to a PNG without a window: it loads the level into a fresh scene, runs a few
 * frames, taps the named turners one after another, captures the picture and draws lines over the
 * pixels. Frames run on a fixed clock, so the time simulated does not depend on the machine's
 * speed. The drawing helpers change only the captured pixels, never the scene, and they read the
 * pose left by the last tap. Run returns 0 once the picture is written and 2 on any failure it
 * reports.
 */
#include "LevelShow.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Screenshot.h"
#include "game/puzzle/Arm.h"
#include "game/puzzle/InputManager.h"
#include "game/puzzle/Pipe.h"
#include "game/puzzle/Target.h"
#include "game/puzzle/Turner.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Core.h"
#include "platform/core/FrameLoop.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace {
constexpr const char* kName = "rootswing-levels show: ";
constexpr int kWidth = 1080, kHeight = 1920;  // 9:16, the narrowest framing the game uses
constexpr float kMargin = 1.15f;              // the picture shows a little beyond the view
constexpr double kDt = 1.0 / 60.0;
constexpr double kTapSeconds = 1.5;  // a swing, or a crash and its return, is over by then

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kStatic{35, 35, 55}, kTarget{10, 150, 60}, kTap{150, 150, 150}, kOther{200, 0, 200};
constexpr Rgb kSweep{240, 110, 0}, kView{220, 30, 30};

struct Options {
    std::string level;
    std::vector<std::string> taps;
    std::optional<std::filesystem::path> png, assets;
};

// Splits at commas and drops empty names, so "a,,b," gives a and b. After a trailing comma start
// equals the list's size, which substr still accepts, and the empty rest ends the loop.
std::vector<std::string> SplitTaps(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty()) out.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Options and the level name may come in any order. Repeated --after lists add up in order, while
// a repeated --png or --assets replaces the earlier one.
bool Parse(int argc, char** argv, Options& o, std::ostream& err) {
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like, even one starting with a dash, and moves
        // i past it so that the loop does not read it again.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                err << kName << a << " needs a value\n";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--after") {
            if (!value(v)) return false;
            for (auto& t : SplitTaps(v)) o.taps.push_back(t);
        } else if (a == "--png") {
            if (!value(v)) return false;
            o.png = v;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            o.assets = v;
        } else if (!a.empty() && a[0] == '-') {
            err << kName << "unknown option " << a << "\n";
            return false;
        } else if (o.level.empty()) {
            o.level = a;
        } else {
            err << kName << "one level at a time (" << o.level << ", " << a << ")\n";
            return false;
        }
    }
    if (o.level.empty() || !o.png) {
        err << "usage: rootswing-levels show NAME [--after TAPS] --png FILE [--assets DIR]\n";
        return false;
    }
    return true;
}

// Lines drawn over the captured picture, in world coordinates of the plane z = 0.
class Overlay {
public:
    Overlay(ScreenshotPixels& pixels, const Camera& camera) : _p(pixels), _camera(camera) {}

    void Line(Vector3 a, Vector3 b, Rgb c, int thickness = 3) {
        Vector3 sa = _camera.WorldToScreenPoint(a), sb = _camera.WorldToScreenPoint(b);
        float dx = sb.x - sa.x, dy = sb.y - sa.y;
        // One step per pixel along the longer axis leaves no gaps: 30 across and 12 up takes 30
        // steps. The minimum of 1 avoids dividing by zero when both ends meet, and such a line
        // draws a single dot.
        int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)))));
        for (int i = 0; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            Dot(sa.x + dx * t, sa.y + dy * t, c, thickness);
        }
    }
    void Polygon(const std::vector<Vector3>& points, Rgb c, int thickness = 3) {
        for (size_t i = 0; i < points.size(); ++i) Line(points[i], points[(i + 1) % points.size()], c, thickness);
    }

private:
    void Dot(float x, float y, Rgb c, int thickness) {
        // Screen points count y from the bottom and the pixel rows from the top, so with a height
        // of 1920 a y of 0 lands in row 1919.
        int cx = static_cast<int>(std::lround(x)), cy = _p.height - 1 - static_cast<int>(std::lround(y));
        // The dot is a square of 2r + 1 pixels: thickness 3 gives 3 and 5 gives 5, but an even 4
        // also gives 5.
        int r = thickness / 2;
        for (int py = cy - r; py <= cy + r; ++py)
            for (int px = cx - r; px <= cx + r; ++px) {
                // Clipped pixel by pixel, so a line may run off the picture and still show the
                // part inside it.
                if (px < 0 || py < 0 || px >= _p.width || py >= _p.height) continue;
                uint8_t* q = &_p.rgba[(static_cast<size_t>(py) * static_cast<size_t>(_p.width) + static_cast<size_t>(px)) * 4];
                q[0] = c.r;
                q[1] = c.g;
                q[2] = c.b;
                q[3] = 255;
            }
    }
    // Both are borrowed, so the pixels and the camera must outlive the overlay.
    ScreenshotPixels& _p;
    const Camera& _camera;
};

Rgb LayerColour(int layer) {
    std::string_view name = Physics::Layers().LayerToName(layer);
    if (name == "Static" || name == "Dynamic") return kStatic;
    if (name == "Target") return kTarget;
    if (name == "Tap") return kTap;
    return kOther;
}

// The box's twelve edges seen along z: its outline in the picture, whichever way it turns.
void OutlineBox(Overlay& overlay, const BoxCollider& box, Rgb c) {
    const Transform* t = box.GetGameObject()->GetTransform();
    Vector3 h = box.size * 0.5f;
    // The bits of i pick the side on each axis: 1 for x, 2 for y, 4 for z. Corner 5 is +x, -y, +z.
    // Depth is dropped after the transform, so a turned box keeps its true outline.
    auto corner = [&](int i) {
        Vector3 p = t->TransformPoint(box.center + Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
        return Vector3{p.x, p.y, 0};
    };
    // Joining a corner only to those with one more bit set draws each edge once: 8 corners times 3
    // bits, halved, is 12.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) overlay.Line(corner(i), corner(i | bit), c);
}

// The arc the arm's tip end would sweep if this turner were tapped now.
void Sweep(Overlay& overlay, Turner& turner) {
    Arm* arm = turner.GetArm();
    if (!arm || arm->Pipes().empty()) return;
    Pipe* tip = arm->Pipes().back().Get();
    if (!tip) return;
    Transform* joint = turner.GetTransform();
    Vector3 pivot = joint->position();
    // The tip's end lies half a unit along the pipe's own x axis; TransformPoint applies the
    // pipe's place, turn and scale.
    Vector3 end = tip->GetTransform()->TransformPoint({0.5f, 0, 0});
    float angle = Turner::SwingAngle(joint->forward(), joint->right());
    constexpr int kSteps = 64;
    Vector3 previous = end;
    for (int i = 1; i <= kSteps; ++i) {
        // The arc covers twice SwingAngle, reaching the angle itself at step 32 of 64. Each point
        // is turned from the starting end, not from the previous point, so rounding errors do not
        // build up.
        Quaternion q = Quaternion::AngleAxis(2 * angle * static_cast<float>(i) / kSteps, joint->right());
        Vector3 p = pivot + q * (end - pivot);
        overlay.Line(previous, p, kSweep, 3);
        previous = p;
    }
    // An arrowhead of sorts: the end of the sweep gets a dot.
    overlay.Line(previous, previous, kSweep, 13);
}

Turner* FindTurner(GameObject& level, const std::string& name) {
    std::vector<Turner*> turners;
    level.GetComponentsInChildren<Turner>(turners);
    for (Turner* t : turners)
        if (t->GetGameObject()->GetName() == name) return t;
    return nullptr;
}

// Part of a frame counts as a whole one: 0.11 s is 6.6 frames and runs 7.
void RunFor(FrameLoop& loop, double seconds) {
    for (int i = 0; i < static_cast<int>(std::ceil(seconds / kDt)); ++i) loop.RunFrame();
}
}  // namespace

namespace LevelShow {
int Run(int argc, char** argv, std::ostream& err) {
    Options o;
    if (!Parse(argc, argv, o, err)) return 2;
    if (!Screenshot::Available()) {
        err << kName << "this build has no headless GL (install libgles-dev and libegl-dev, then rebuild)\n";
        return 2;
    }
    std::filesystem::path previousRoot = Resources::Root();
    if (o.assets) Resources::SetRoot(*o.assets);
    // Puts the caller's asset root back on every return below, early failures included. Being
    // declared before the scene and the loop, it is destroyed after them.
    struct RestoreRoot {
        std::filesystem::path root;
        bool changed;
        ~RestoreRoot() {
            if (changed) Resources::SetRoot(root);
        }
    } restore{previousRoot, o.assets.has_value()};

    Scene scene;
    FrameLoop loop(scene, std::make_unique<FixedClock>(kDt));
    AudioSystem::SetDevice(nullptr);
    Screen::SetSize(kWidth, kHeight);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -20});
    Camera* camera = cameraObject->AddComponent<Camera>();

    std::string levelPath = "Levels/" + o.level;
    GameObject* proto = Resources::LoadTemplate(levelPath);
    if (!proto) {
        err << kName << "cannot read the level " << o.level << " ("
            << (Resources::Exists(levelPath) ? "see the error above" : "no file " + levelPath + ".json") << ")\n";
        return 2;
    }
    GameObject* level = scene.Instantiate(*proto);
    level->SetName(o.level);
    InputManager* input = level->GetComponentInChildren<InputManager>();
    // A level without an InputManager is framed at size 10.
    float cameraSize = input ? input->cameraSize : 10;
    RunFor(loop, 0.1);  // set-ups and first frames

    for (const std::string& name : o.taps) {
        Turner* turner = FindTurner(*level, name);
        if (!turner) {
            err << kName << "no turner " << name << " in " << o.level << "\n";
            return 2;
        }
        // The tapped joint's own collider must ignore the static layer before the swing starts, so
        // this comes ahead of RotateSystem.
        if (BoxCollider* joint = turner->collisionCollider.Get())
            joint->excludeLayers = static_cast<int>(LayerMask::Of(Physics::NameToLayer(Turner::StaticLayer)).value);
        turner->RotateSystem();
        // Each tap gets its full time before the next, so a later turner starts from the pose the
        // earlier ones left.
        RunFor(loop, kTapSeconds);
    }

    // The level frames the camera to its cameraSize; the picture shows a little more.
    camera->orthographicSize = cameraSize * kMargin;
    // No frame runs between setting the camera's size and the capture, so the level cannot set it
    // back. The overlay projects through the same camera, which keeps its lines on the objects.
    ScreenshotPixels pixels;
    std::string error;
    if (!Screenshot::Capture(scene, pixels, error)) {
        err << kName << error << "\n";
        return 2;
    }
    Overlay overlay(pixels, *camera);
    std::vector<BoxCollider*> boxes;
    level->GetComponentsInChildren<BoxCollider>(boxes);
    // Disabled colliders are left out. Later drawing covers earlier: boxes, then sweeps, sockets
    // and the view's edge on top.
    for (BoxCollider* b : boxes)
        if (b->IsEnabled()) OutlineBox(overlay, *b, LayerColour(b->GetGameObject()->GetLayer()));
    std::vector<Turner*> turners;
    level->GetComponentsInChildren<Turner>(turners);
    for (Turner* t : turners) Sweep(overlay, *t);
    std::vector<Target*> sockets;
    level->GetComponentsInChildren<Target>(sockets);
    for (Target* s : sockets) {
        Transform* t = s->GetTransform();
        Vector3 c = t->position(), r = t->right() * 0.35f, u = t->up() * 0.35f;
        overlay.Line(c - r, c + r, kTarget, 5);
        overlay.Line(c - u, c + u, kTarget, 5);
    }
    // Multiplying first keeps the sum in floats, as kWidth / kHeight alone would be 0 in integers.
    // A cameraSize of 10 gives a half width of 5.625, inside a picture whose half height is 11.5.
    float halfHeight = cameraSize, halfWidth = cameraSize * kWidth / kHeight;
    overlay.Polygon({{-halfWidth, -halfHeight, 0}, {halfWidth, -halfHeight, 0}, {halfWidth, halfHeight, 0}, {-halfWidth, halfHeight, 0}},
                    kView, 5);
    if (!Screenshot::WritePng(pixels, *o.png, error)) {
        err << kName << error << "\n";
        return 2;
    }
    return 0;
}
}  // namespace LevelShow
