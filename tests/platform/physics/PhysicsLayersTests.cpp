// The project's layer names, the collision matrix and the mask helpers.
#include "platform/core/Log.h"
#include "tests/support/LogCapture.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

namespace {

TEST(PhysicsLayers, ProjectNamesLookUpBothWays) {
    PhysicsLayers layers;
    const struct {
        const char* name;
        int index;
    } named[] = {{"Default", 0}, {"Static", 1}, {"Dynamic", 2}, {"Target", 3}, {"Tap", 4}};
    for (auto n : named) {
        EXPECT_EQ(layers.NameToLayer(n.name), n.index) << n.name;
        EXPECT_EQ(layers.LayerToName(n.index), n.name);
    }
    // Slot 5 is in range but unnamed, while 32 and -1 are outside the 32 layers. All three read as
    // the empty string, so the name alone can't tell them apart.
    EXPECT_EQ(layers.LayerToName(5), "");
    EXPECT_EQ(layers.LayerToName(32), "");
    EXPECT_EQ(layers.LayerToName(-1), "");
}

TEST(PhysicsLayers, UnknownNameIsMinusOneWithAnError) {
    PhysicsLayers layers;
    LogCapture log;
    EXPECT_EQ(layers.NameToLayer("static"), -1) << "names are case-sensitive";
    EXPECT_EQ(layers.NameToLayer(""), -1) << "unnamed layers are not found by the empty name";
    EXPECT_TRUE(log.Contains("Physics layer \"static\" is not defined."));
    // One error for each of the two failed lookups above. The count is taken before GetMask runs,
    // so nothing logged for "Nope" enters it.
    EXPECT_EQ(log.Count(LogSeverity::Error), 2);
    // Unknown names drop out of a mask.
    EXPECT_EQ(layers.GetMask({"Static", "Nope", "Tap"}), LayerMask::Of(1).With(4));
}

TEST(PhysicsLayers, ProjectMatrixAndChangesAreSymmetric) {
    PhysicsLayers layers;
    EXPECT_EQ(layers.CollisionMask(PhysicsLayers::Dynamic), LayerMask::Of(PhysicsLayers::Static).With(PhysicsLayers::Target));
    EXPECT_EQ(layers.CollisionMask(PhysicsLayers::Static), LayerMask::Of(PhysicsLayers::Dynamic));
    EXPECT_EQ(layers.CollisionMask(PhysicsLayers::Tap), LayerMask::None());
    EXPECT_FALSE(layers.Collides(PhysicsLayers::Static, PhysicsLayers::Static));

    // Written in one order and read in the other, which fails if only one half of the matrix is
    // updated.
    layers.SetCollides(7, 20, true);
    EXPECT_TRUE(layers.Collides(20, 7));
    layers.SetCollides(20, 7, false);
    EXPECT_FALSE(layers.Collides(7, 20));
    layers.SetName(7, "Wall");
    EXPECT_EQ(layers.NameToLayer("Wall"), 7);

    LogCapture log;
    // Layer 32 is one past the end. The write must leave the matrix alone, and the write and the
    // read together log a single error.
    layers.SetCollides(0, 32, true);
    EXPECT_FALSE(layers.Collides(0, 32));
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);
}

TEST(LayerMask, BitsStandForLayers) {
    constexpr LayerMask m = LayerMask::Of(1).With(31);
    // Layer 1 gives 0x2 and layer 31 gives 0x80000000. The check runs at compile time, so Of and
    // With must stay constexpr.
    static_assert(m.value == 0x80000002u);
    EXPECT_TRUE(m.Contains(31));
    EXPECT_FALSE(m.Contains(0));
    // Shifting a 32-bit value by 32 or -1 is undefined in C++, so out-of-range layers need their
    // own answer: not contained, and an empty mask from Of.
    EXPECT_FALSE(m.Contains(32));
    EXPECT_FALSE(m.Contains(-1));
    EXPECT_TRUE(LayerMask::Of(32).IsEmpty());
    EXPECT_EQ(m.Without(1), LayerMask::Of(31));
    EXPECT_TRUE(LayerMask::Everything().Contains(17));
}

}  // namespace
