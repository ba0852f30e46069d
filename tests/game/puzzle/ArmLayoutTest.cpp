// Arms written by segment and sockets placed after taps resolve, at load, into the very
// poses the same levels had when written with positions and Euler angles.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "game/puzzle/Target.h"
#include "game/puzzle/Turner.h"
#include "platform/assets/Resources.h"
#include "platform/core/Core.h"
#include "tests/platform/prefs/TempFolder.h"
#include "tests/support/LogCapture.h"

namespace {
const std::filesystem::path kSource = RS_SOURCE_DIR;

// Rotation is held as three axes instead of angles, because different Euler angles can describe
// the same rotation while the axes compare directly.
struct WorldPose {
    Vector3 position, right, up, forward, scale;
};

// Walks the tree depth first and keys each pose by its path. The child index keeps siblings with
// equal names apart and makes their order part of the comparison: the second turner of an arm may
// be "/Green#0/Arm#0/B#1". The root has the empty path.
void Collect(Transform& t, const std::string& path, std::map<std::string, WorldPose>& out) {
    out[path] = {t.position(), t.right(), t.up(), t.forward(), t.lossyScale()};
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        Transform* c = t.GetChild(i);
        Collect(*c, path + "/" + c->GetGameObject()->GetName() + "#" + std::to_string(i), out);
    }
}

std::map<std::string, WorldPose> Poses(GameObject& level) {
    std::map<std::string, WorldPose> out;
    Collect(*level.GetTransform(), "", out);
    return out;
}

// The largest difference on one axis, not the distance: (-1, 3, 0) against (-1, 3.5, 0.2) gives
// 0.5.
float Gap(Vector3 a, Vector3 b) { return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)}); }

// An assets folder with the shipped blocks and materials and levels of our own.
class LayoutFolder {
public:
    LayoutFolder() : _folder("layout") {
        // Blocks and materials are linked, so templates resolve to the shipped ones, while Levels
        // is a real folder that the tests can write to without touching the source tree.
        for (const char* dir : {"Blocks", "Materials"})
            std::filesystem::create_directory_symlink(kSource / "assets" / dir, _folder / dir);
        std::filesystem::create_directories(_folder / "Levels");
        // The root is shared by the whole process, so the old one is kept and put back for later
        // tests.
        _previous = Resources::Root();
        Resources::SetRoot(_folder.Path(), kSource / "assets");
    }
    // The root is restored before the members are destroyed, so it does not point at the temporary
    // folder once that is gone.
    ~LayoutFolder() { Resources::SetRoot(_previous); }
    void Write(const std::string& name, const std::string& text) {
        TempFolder::Write(_folder / "Levels" / (name + ".json"), text);
        // Tests write different text under the same level name, so without this a load could
        // return the earlier template.
        Resources::ClearCache();
    }
    // Overwriting is needed because both forms of a level are copied to the same file, one after
    // the other.
    void Copy(const std::filesystem::path& from, const std::string& name) {
        std::filesystem::copy_file(from, _folder / "Levels" / (name + ".json"),
                                   std::filesystem::copy_options::overwrite_existing);
        Resources::ClearCache();
    }

private:
    TempFolder _folder;
    std::filesystem::path _previous;
};

// Both arguments are JSON fragments: arm is the list of elements inside the arm's children, and
// socket is the remaining members of the socket object, without braces. Arm and socket both end up
// under /children/0/children, which the error test relies on.
std::string Level(const std::string& arm, const std::string& socket) {
    return R"({"name": "Draft", "children": [{"template": "Blocks/Green/Root", "children": [
      {"name": "Arm", "components": [{"type": "Arm"}], "children": [)" + arm + R"(]},
      {"template": "Blocks/Green/Socket", "name": "Socket", )" + socket + "}]}]}";
}
}  // namespace

TEST(ArmLayout, EveryShippedLevelBuildsThePosesOfItsPositionForm) {
    Scene scene;
    LayoutFolder folder;
    // The position files drive the loop: each one needs a shipped level with the same file name,
    // and a level takes part by having a file here.
    for (const auto& entry : std::filesystem::directory_iterator(kSource / "tests/data/levels-by-position")) {
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        LogCapture log;
        folder.Copy(kSource / "assets/Levels" / (name + ".json"), name);
        GameObject* bySegment = Resources::LoadTemplate("Levels/" + name);
        ASSERT_NE(bySegment, nullptr) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        // Poses are copied out as plain values before the second form replaces the file and the
        // cache is cleared.
        auto segmentPoses = Poses(*bySegment);
        folder.Copy(entry.path(), name);
        GameObject* byPosition = Resources::LoadTemplate("Levels/" + name);
        ASSERT_NE(byPosition, nullptr);
        auto positionPoses = Poses(*byPosition);
        // Equal counts, together with finding each path below, mean that both trees have exactly
        // the same objects.
        ASSERT_EQ(segmentPoses.size(), positionPoses.size());
        for (const auto& [path, a] : segmentPoses) {
            ASSERT_TRUE(positionPoses.count(path)) << path;
            const WorldPose& b = positionPoses[path];
            float gap = std::max({Gap(a.position, b.position), Gap(a.right, b.right), Gap(a.up, b.up),
                                  Gap(a.forward, b.forward), Gap(a.scale, b.scale)});
            EXPECT_LT(gap, 1e-5f) << path;
        }
    }
}

TEST(ArmLayout, ALongerSegmentMovesTheNextJointStretchesItsPipeAndTheSocketFollowsTheTip) {
    Scene scene;
    LayoutFolder folder;
    // A's segment is 90 degrees, straight up, with length 3; B gives only an angle and so keeps
    // the block's length of 2. The socket is placed where the tip lies after tapping B and then A.
    folder.Write("Draft", Level(R"({"template": "Blocks/Green/Turner", "name": "A", "position": [-1, 0, 0], "segment": [90, 3]},
                                   {"template": "Blocks/Green/Turner", "name": "B", "segment": 0})",
                                R"("after": {"arm": "Green/Arm", "taps": ["B", "A"]})"));
    LogCapture log;
    GameObject* level = Resources::LoadTemplate("Levels/Draft");
    ASSERT_NE(level, nullptr) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    Transform* root = level->GetTransform();
    Transform* b = root->Find("Green/Arm/B");
    // A stands at (-1, 0), and 3 upward from there is (-1, 3), although B was given no position.
    EXPECT_LT(Gap(b->position(), {-1, 3, 0}), 1e-5f);
    // Same 0.35 gaps at both joints as the block's own segment of 2.
    Transform* pipe = root->Find("Green/Arm/A/Pipe");
    // The pipe sits halfway along the segment, 3 / 2 = 1.5, and its length is the segment less a
    // gap at each end: 3 - 2 * 0.35 = 2.3. For B that is 2 - 0.7 = 1.3.
    EXPECT_NEAR(pipe->localPosition().z, 1.5f, 1e-5f);
    EXPECT_NEAR(pipe->localScale().x, 2.3f, 1e-5f);
    EXPECT_NEAR(root->Find("Green/Arm/B/Pipe")->localScale().x, 1.3f, 1e-5f);
    // B: 0 -> 180, the tip points left from (-1, 3). A: up does not move.
    Transform* socket = root->Find("Green/Socket");
    // The tip lies 2 - 0.35 = 1.65 from B, so x is -1 - 1.65 = -2.65. The socket's right axis
    // points the same way as the tip, to the left.
    EXPECT_LT(Gap(socket->position(), {-2.65f, 3, 0}), 1e-5f);
    EXPECT_LT(Gap(socket->right(), {-1, 0, 0}), 1e-5f);
    // Only the template's poses change: nothing is set up yet, so the targets are untouched.
    EXPECT_EQ(log.Count(LogSeverity::Error), 0);
}

TEST(ArmLayout, BadAuthoringIsOneErrorLineAndNoLevel) {
    // Valid halves shared by the rows: a row replaces or extends one of them, so each level holds
    // a single mistake.
    const std::string first = R"({"template": "Blocks/Green/Turner", "name": "A", "position": [0, 0, 0], "segment": [0]})";
    const std::string after = R"("after": {"arm": "Green/Arm", "taps": ["A"]})";
    struct Case {
        const char* what;
        std::string arm, socket, message;
    };
    const Case cases[] = {
        {"segment not numbers", R"({"template": "Blocks/Green/Turner", "position": [0, 0, 0], "segment": ["up"]})", after,
         "expected [degrees, length]"},
        {"zero length", R"({"template": "Blocks/Green/Turner", "position": [0, 0, 0], "segment": [0, 0]})", after,
         "length must be above 0"},
        {"segment and euler", R"({"template": "Blocks/Green/Turner", "position": [0, 0, 0], "euler": [0, 90, 0], "segment": [0]})",
         after, "not both"},
        {"first turner without position", R"({"template": "Blocks/Green/Turner", "name": "A", "segment": [0]})", after,
         "needs a position"},
        {"later turner with position", first + R"(, {"template": "Blocks/Green/Turner", "position": [2, 0, 0], "segment": [0]})",
         after, "leave out its position"},
        {"segment off a turner", first + R"(, {"name": "Odd", "segment": [0]})", after, "has no Turner"},
        {"arm missing", first, R"("after": {"arm": "Green/Leg", "taps": ["A"]})", "there is no arm at \"Green/Leg\""},
        {"unknown tap", first, R"("after": {"arm": "Green/Arm", "taps": ["Z"]})", "no turner \"Z\" in the arm Arm"},
        {"after badly shaped", first, R"("after": ["A"])", "expected {\"arm\""},
        {"after and position", first, R"("position": [1, 0, 0], )" + after, "not both"},
    };
    // One scene and folder serve all rows; the level file is rewritten for each, and the log
    // capture is new, so errors do not add up.
    Scene scene;
    LayoutFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("Draft", Level(c.arm, c.socket));
        LogCapture log;
        EXPECT_EQ(Resources::LoadTemplate("Levels/Draft"), nullptr);
        // An assertion, not an expectation, because the first line is read right after it.
        ASSERT_EQ(log.Count(LogSeverity::Error), 1);
        // Where the mistake is: the file, then a path common to arm and socket. The message
        // checked next tells which mistake it was.
        EXPECT_NE(log.Lines()[0].text.find("Levels/Draft.json, at /children/0/children/"), std::string::npos)
            << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.message), std::string::npos) << log.Lines()[0].text;
    }
}
