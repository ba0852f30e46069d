// The camera frames each level: every piece and socket in view and clear of the interface,
// on the phones, tablets and landscape screens players have; never zoomed in past the
// level's own camera size; framed again when the screen changes.
#include "PuzzleWorld.h"

#include "game/puzzle/PlayArea.h"
#include "platform/ui/KeepClear.h"
#include "platform/ui/RectTransform.h"

#include <sstream>

using namespace puzzle_test;

namespace {
struct ScreenSize {
    int width, height;
};
const ScreenSize kScreens[] = {{1080, 1920}, {1080, 2340}, {1080, 2520}, {1536, 2048}, {1920, 1080}, {2400, 1080}};

struct Bounds {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    void Add(Vector2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
};

// The screen bounds of a box collider's corners.
Bounds ScreenBounds(const BoxCollider& box, const Camera& camera) {
    Bounds b;
    Matrix4x4 m = box.GetTransform()->LocalToWorldMatrix();
    Vector3 h = box.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vector3 local{box.center.x + ((i & 1) ? h.x : -h.x), box.center.y + ((i & 2) ? h.y : -h.y),
                      box.center.z + ((i & 4) ? h.z : -h.z)};
        Vector3 s = camera.WorldToScreenPoint(m.MultiplyPoint(local));
        b.Add({s.x, s.y});
    }
    return b;
}

bool Overlaps(const Bounds& b, const UiRect& r) {
    return b.lo.x < r.x + r.width && b.hi.x > r.x && b.lo.y < r.y + r.height && b.hi.y > r.y;
}

// Every collider of the level's roots that lies outside the screen or under a marked
// interface rectangle, described.
std::vector<std::string> Misplaced(PuzzleWorld& w) {
    std::vector<std::string> out;
    const Camera& camera = *Camera::Main();
    std::vector<UiRect> reserved;
    std::vector<KeepClear*> marks;
    w.scene.FindObjectsOfType<KeepClear>(marks);
    for (KeepClear* k : marks)
        if (k->GetGameObject()->ActiveInHierarchy()) reserved.push_back(k->GetComponent<RectTransform>()->ScreenRect());
    std::vector<BoxCollider*> boxes;
    w.Level()->GetGameObject()->GetComponentsInChildren<BoxCollider>(boxes);
    for (const BoxCollider* box : boxes) {
        Bounds b = ScreenBounds(*box, camera);
        std::ostringstream what;
        what << box->GetGameObject()->GetName() << " at [" << b.lo.x << ", " << b.lo.y << "]-[" << b.hi.x << ", " << b.hi.y << "]";
        if (b.lo.x < 0 || b.lo.y < 0 || b.hi.x > Screen::Width() || b.hi.y > Screen::Height()) out.push_back(what.str() + " off screen");
        for (const UiRect& r : reserved)
            if (Overlaps(b, r)) out.push_back(what.str() + " under the interface");
    }
    return out;
}
}  // namespace

TEST(Framing, EveryPieceOfEveryLevelIsInViewAndClearOfTheInterface) {
    // At 1 px a dp and at a phone's density: the interface keeps its size in dp, so on a
    // dense short screen the header takes more of the height.
    for (int level = 1; level <= int(kLevelNames.size()); ++level)
        for (ScreenSize size : kScreens)
            for (float density : {1.0f, 2.625f}) {
                SCOPED_TRACE(testing::Message() << kLevelNames[level - 1] << " at " << size.width << "x" << size.height
                                                << ", " << density << " px/dp");
                PuzzleWorld w({.levelNumber = level});
                Screen::SetSize(size.width, size.height);
                Screen::SetPixelsPerDp(density);
                w.BootMainScene();
                w.StartLevel();
                w.Frames(1);
                ASSERT_NE(w.Level(), nullptr);
                EXPECT_GE(w.camera->orthographicSize, w.Level()->cameraSize - 1e-4f);
                for (const std::string& m : Misplaced(w)) ADD_FAILURE() << m;
            }
}

TEST(Framing, ASmallLevelKeepsItsCameraSizeAndIsCentredInTheFreePart) {
    PuzzleWorld w({.levelNumber = 2});  // Level01: one short arm
    w.BootMainScene();
    w.StartLevel();
    const InputManager& level = *w.Level();
    EXPECT_FLOAT_EQ(w.camera->orthographicSize, level.cameraSize);
    const PlayArea& area = level.GetPlayArea();
    ASSERT_FALSE(area.empty);
    Vector3 centre = w.camera->WorldToScreenPoint({(area.min.x + area.max.x) / 2, (area.min.y + area.max.y) / 2, 0});
    UiRect free = KeepClear::FreeScreenRect(area.Width() / area.Height());
    EXPECT_NEAR(centre.x, free.Center().x, 0.5f);
    EXPECT_NEAR(centre.y, free.Center().y, 0.5f);
    EXPECT_LT(free.Max().y, Screen::Height() - 200);  // the header is kept clear
}

TEST(Framing, TheLevelIsFramedAgainWhenTheScreenTurns) {
    PuzzleWorld w({.levelNumber = 5});  // Level04: the widest
    w.BootMainScene();
    w.StartLevel();
    const float portraitSize = w.camera->orthographicSize;
    Screen::SetSize(2400, 1080);
    w.Frames(1);
    EXPECT_TRUE(Misplaced(w).empty());
    EXPECT_NE(w.camera->orthographicSize, portraitSize);
    Screen::SetSize(1080, 1920);
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.camera->orthographicSize, portraitSize);
    EXPECT_TRUE(Misplaced(w).empty());
}
