#include "platform/core/BlockPool.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "platform/core/Core.h"
#include "tests/support/HeapCount.h"

namespace {
// Under the address sanitizer every block comes from the heap: only the round trip holds.
bool Pooling() { return BlockPool::ReadyCount(64) > 0 || (BlockPool::Reserve(64, 1), BlockPool::ReadyCount(64) > 0); }

Sequence Waits(int& steps) {
    ++steps;
    co_await Wait::NextFrame();
    ++steps;
}

class Host final : public Component {
    RS_COMPONENT(Host)
};
RS_REGISTER_COMPONENT(Host, Component)
}  // namespace

TEST(BlockPool, AFreedBlockServesTheNextRequestOfItsSizeClass) {
    if (!Pooling()) GTEST_SKIP() << "blocks are not kept under the address sanitizer";
    // 33 to 64 bytes share a class; 65 is the next one.
    void* a = BlockPool::Allocate(40);
    BlockPool::Free(a, 40);
    void* b = BlockPool::Allocate(64);
    EXPECT_EQ(b, a);
    void* c = BlockPool::Allocate(65);
    EXPECT_NE(c, a);
    BlockPool::Free(b, 64);
    BlockPool::Free(c, 65);
    // Large blocks are never kept.
    void* large = BlockPool::Allocate(BlockPool::kLargest + 1);
    BlockPool::Free(large, BlockPool::kLargest + 1);
    EXPECT_EQ(BlockPool::ReadyCount(BlockPool::kLargest + 1), 0u);
}

TEST(BlockPool, ReservedBlocksAreHandedOutWithoutTheHeap) {
    if (!Pooling() || !HeapCount::Counting()) GTEST_SKIP() << "blocks are not kept under the address sanitizer";
    constexpr size_t kSize = 200;
    BlockPool::Reserve(kSize, 6);
    EXPECT_GE(BlockPool::ReadyCount(kSize), 6u);
    std::array<void*, 6> blocks{};
    const long before = HeapCount::Allocations();
    for (void*& p : blocks) p = BlockPool::Allocate(kSize);
    EXPECT_EQ(HeapCount::Allocations(), before);
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    const long freed = HeapCount::Allocations();
    for (void* p : blocks) BlockPool::Free(p, kSize);
    EXPECT_GE(BlockPool::ReadyCount(kSize), 6u);
    BlockPool::Reserve(kSize, 2);  // already there: nothing more
    EXPECT_EQ(HeapCount::Allocations(), freed);
}

// The frames of timed sequences come from the pool: once a kind of sequence ran, starting it
// again, waiting and ending cost no heap.
TEST(BlockPool, SequencesStartedAgainReuseTheirFrames) {
    if (!Pooling() || !HeapCount::Counting()) GTEST_SKIP() << "blocks are not kept under the address sanitizer";
    Scene scene;
    FrameLoop loop(scene, std::make_unique<FixedClock>(1.0 / 60));
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    int steps = 0;
    auto round = [&] {
        for (int i = 0; i < 4; ++i) host->StartCoroutine(Waits(steps));
        loop.RunFrame();
        loop.RunFrame();
    };
    // The runner's wait lists trade their buffers from pass to pass: a few rounds give each
    // the room of the largest.
    for (int i = 0; i < 3; ++i) round();
    ASSERT_EQ(steps, 24);
    const long before = HeapCount::Allocations();
    round();
    EXPECT_EQ(steps, 32);
    EXPECT_EQ(HeapCount::Allocations(), before);
}
