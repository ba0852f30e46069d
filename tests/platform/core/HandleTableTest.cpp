#include "platform/core/HandleTable.h"

#include <gtest/gtest.h>

#include <cstdint>

// The one wrap rule of every id: the generation after the largest is 1, never 0.
TEST(HandleTable, GenerationsWrapPastZero) {
    static_assert(HandleGeneration::After(1) == 2);
    static_assert(HandleGeneration::After(UINT32_MAX - 1) == UINT32_MAX);
    static_assert(HandleGeneration::After(UINT32_MAX) == 1);
    static_assert(HandleGeneration::After(0) == 1);
}

// A reused slot gets a new generation; the old handle, and one from another table, match
// nothing.
TEST(HandleTable, AHandleOutlivesItsEntryAndItsTable) {
    HandleTable<int> a;
    Handle first = a.Create();
    *a.Find(first) = 7;
    EXPECT_TRUE(a.Destroy(first));
    EXPECT_FALSE(a.Destroy(first));
    Handle second = a.Create();
    EXPECT_EQ(second.index, first.index);
    EXPECT_EQ(a.Find(first), nullptr);
    ASSERT_NE(a.Find(second), nullptr);
    EXPECT_EQ(*a.Find(second), 0) << "a reused slot starts from a default value";

    HandleTable<int> b;
    Handle other = b.Create();
    EXPECT_EQ(other.index, second.index);
    EXPECT_EQ(a.Find(other), nullptr);
    EXPECT_EQ(b.Find(second), nullptr);
    EXPECT_EQ(a.Find(Handle{}), nullptr);
    EXPECT_EQ(a.LiveCount(), 1);
}
