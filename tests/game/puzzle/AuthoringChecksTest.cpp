// The authoring mistakes found in a level built in code: one line each, naming the level,
// the object and the field.
#include "LevelBuilder.h"
#include "PuzzleWorld.h"
#include "game/puzzle/AuthoringChecks.h"

using namespace puzzle_test;

TEST(AuthoringChecks, EachMistakeIsOneLineNamingLevelObjectAndField) {
    // Each spoil is a lambda without captures, stored as a function pointer, and gets everything
    // it may damage as arguments. The first row damages nothing and expects no lines, which shows
    // that the lines in the other rows come from their own damage. The camera size of 3e38 is
    // still a finite float, so that row tests the upper limit and not infinity.
    struct Case {
        const char* name;
        void (*spoil)(LevelBuilder& b, GameObject* root, Turner* turner);
        std::vector<std::string> lines;
    } cases[] = {
        {"sound", [](LevelBuilder&, GameObject*, Turner*) {}, {}},
        {"hugeCameraSize", [](LevelBuilder& b, GameObject*, Turner*) { b.im->cameraSize = 3e38f; },
         {"Level \"TestLevel\", object \"TestLevel\", field \"cameraSize\": 3e+38 frames "
          "nothing; give a size above 0 and at most 1000"}},
        {"zeroQuaternion",
         [](LevelBuilder&, GameObject*, Turner* t) { t->GetTransform()->SetLocalRotation(Quaternion(0, 0, 0, 0)); },
         {"Level \"TestLevel\", object \"A/Arm/A1\", field \"rotation\": a zero quaternion is no rotation"}},
        {"zeroScale", [](LevelBuilder&, GameObject* r, Turner*) { r->GetTransform()->SetLocalScale({1, 1, 0}); },
         {"Level \"TestLevel\", object \"A\", field \"scale\": a zero scale flattens the object and all below it"}},
        {"tapColliderOffTheTapLayers", [](LevelBuilder&, GameObject*, Turner* t) { t->GetGameObject()->SetLayer(0); },
         {"Level \"TestLevel\", object \"A/Arm/A1\", field \"BoxCollider\": a turner with no collider on a tap layer "
          "cannot be tapped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and level for each row keep one row's damage out of the next.
        PuzzleWorld w;
        LevelBuilder b(w.prototype);
        GameObject* root = b.AddRoot("A");
        Turner* turner = b.AddTurner(b.AddArm(root), "A1", {0, 0, 0}, 90);
        b.AddSocketFor(root, "S", {0, 0, 0}, -90);
        // Applied once the level is complete, so building cannot overwrite the damage.
        c.spoil(b, root, turner);
        // Whole lists are compared, so an extra line fails as well as a missing one.
        EXPECT_EQ(AuthoringChecks::Mistakes(*b.level), c.lines);
    }
}
