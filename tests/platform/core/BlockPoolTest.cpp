// The block pool: blocks that are aligned, big enough and nobody else's; memory that is reused rather
// than taken again; scene objects and components of every size living in it; AddressSanitizer still
// seeing freed and overrun blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

#if defined(ENGINE_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace {

using engine::BlockPool;

// Sizes across every class: the small steps, their edges, the large powers of two and past the largest.
std::vector<std::size_t> manySizes() {
    std::vector<std::size_t> sizes;
    for (std::size_t n = 0; n <= 600; n += 7) sizes.push_back(n);
    for (std::size_t n :
         {15, 16, 17, 511, 512, 513, 1023, 1024, 1025, 4096, 40000, 65535, 65536, 65537, 200000})
        sizes.push_back(n);
    return sizes;
}

TEST(BlockPool, BlocksAreAlignedBigEnoughAndNeverShared) {
    BlockPool pool;
    struct Held {
        std::uint8_t* at;
        std::size_t bytes;
    };
    std::vector<Held> held;
    for (int round = 0; round < 3; ++round)
        for (std::size_t bytes : manySizes()) {
            auto* p = static_cast<std::uint8_t*>(pool.allocate(bytes));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % BlockPool::kAlignment, 0u) << bytes << " bytes";
            EXPECT_GE(BlockPool::blockSize(bytes), bytes);
            std::memset(p, static_cast<int>(held.size() & 0xff), bytes);  // every byte asked for is usable
            held.push_back({p, bytes});
        }
    EXPECT_EQ(pool.blocksInUse(), held.size());
    // No two live blocks overlap, and what each holds is still its own.
    std::vector<Held> sorted = held;
    std::sort(sorted.begin(), sorted.end(), [](const Held& a, const Held& b) { return a.at < b.at; });
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(sorted[i - 1].at + std::max<std::size_t>(sorted[i - 1].bytes, 1), sorted[i].at);
    for (std::size_t i = 0; i < held.size(); ++i)
        for (std::size_t b = 0; b < held[i].bytes; ++b)
            if (held[i].at[b] != static_cast<std::uint8_t>(i & 0xff)) {
                ADD_FAILURE() << "block " << i << " was written over at byte " << b;
                break;
            }
    for (const Held& h : held) pool.deallocate(h.at, h.bytes);
    EXPECT_EQ(pool.blocksInUse(), 0u);
}

TEST(BlockPool, FreedBlocksServeLaterRequestsOfTheirClass) {
    BlockPool pool;
    std::vector<std::pair<void*, std::size_t>> blocks;
    auto takeAll = [&](std::size_t offset) {
        for (std::size_t bytes : manySizes()) {
            // A different size of the same class: blockSize(bytes) - offset still needs that class.
            const std::size_t ask = std::max<std::size_t>(bytes, BlockPool::blockSize(bytes) - offset);
            blocks.push_back({pool.allocate(ask), ask});
        }
    };
    auto giveAll = [&] {
        for (auto [p, bytes] : blocks) pool.deallocate(p, bytes);
        blocks.clear();
    };
    for (int i = 0; i < 40; ++i) takeAll(0);
    const std::size_t reserved = pool.reservedBytes();
    EXPECT_GT(reserved, 0u);
    giveAll();
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 40; ++i) takeAll(round % 2 ? 0 : 5);
        giveAll();
    }
    EXPECT_EQ(pool.reservedBytes(), reserved);
    // Past the largest class, requests go to the heap and the pool keeps none of it.
    void* big = pool.allocate(BlockPool::kLargestBlock + 1);
    EXPECT_EQ(pool.reservedBytes(), reserved);
    pool.deallocate(big, BlockPool::kLargestBlock + 1);
}

TEST(BlockPool, PooledContainersReuseTheStorageOfEarlierOnes) {
    auto fill = [] {
        engine::PooledVector<int> numbers;
        engine::PooledVector<engine::PooledVector<float>> rows(20);
        for (int i = 0; i < 5000; ++i) numbers.push_back(i);
        for (auto& row : rows) row.assign(100, 1.5f);
        return numbers.back() + static_cast<int>(rows.back().size());
    };
    EXPECT_EQ(fill(), 5099);
    const std::size_t reserved = BlockPool::shared().reservedBytes();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(fill(), 5099);
    EXPECT_EQ(BlockPool::shared().reservedBytes(), reserved);
}

// Components of many sizes, and one over-aligned, on objects made and removed frame after frame.
template <std::size_t Bytes>
struct Sized : engine::Component {
    std::array<std::uint8_t, Bytes> payload{};
    void Awake() override { payload.fill(static_cast<std::uint8_t>(Bytes)); }
    bool intact() const {
        return std::all_of(payload.begin(), payload.end(),
                           [](std::uint8_t b) { return b == static_cast<std::uint8_t>(Bytes); });
    }
};
struct alignas(64) OverAligned : engine::Component {
    double lane[8] = {};
};

class BlockPoolObjects : public testsupport::EngineTest {
protected:
    static constexpr const char* kLongName = "a name too long for the small-string buffer";
    engine::GameObject& makeOne(int i) {
        engine::GameObject& root = scene().create(i % 2 ? kLongName : "short");
        root.add<Sized<1>>();
        root.add<Sized<40>>();
        root.add<Sized<300>>();
        root.add<Sized<3000>>();
        root.add<Sized<70000>>();  // past the largest class
        root.add<OverAligned>();
        engine::GameObject& child = scene().create("child", &root);
        child.add<Sized<100>>();
        return root;
    }
    static bool intact(const engine::GameObject& root) {
        return root.get<Sized<1>>()->intact() && root.get<Sized<40>>()->intact() &&
               root.get<Sized<300>>()->intact() && root.get<Sized<3000>>()->intact() &&
               root.get<Sized<70000>>()->intact() && root.children()[0]->get<Sized<100>>()->intact();
    }
};

TEST_F(BlockPoolObjects, ObjectsOfEverySizeAreReusedAfterTheirRemoval) {
    const std::size_t liveAtStart = engine::Object::liveCount();
    std::size_t reserved = 0;
    for (int round = 0; round < 6; ++round) {
        std::vector<engine::Ref<engine::GameObject>> made;
        for (int i = 0; i < 30; ++i) made.push_back(makeOne(i));
        frames(1);
        for (std::size_t i = 0; i < made.size(); ++i) {
            ASSERT_TRUE(made[i]);
            engine::GameObject& root = *made[i];
            EXPECT_TRUE(intact(root));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(root.get<OverAligned>()) % 64, 0u);
            EXPECT_EQ(root.name(), i % 2 ? kLongName : "short");
            engine::Destroy(root);
        }
        frames(1);
        for (const auto& root : made) EXPECT_FALSE(root) << "a removed object still resolves";
        EXPECT_EQ(engine::Object::liveCount(), liveAtStart);
        if (round == 1) reserved = BlockPool::shared().reservedBytes();
        if (round > 1) {
            EXPECT_EQ(BlockPool::shared().reservedBytes(), reserved) << "round " << round;
        }
    }
}

#if defined(ENGINE_ADDRESS_SANITIZER)
TEST(BlockPool, AddressSanitizerSeesFreedBlocksAndTheBytesPastARequest) {
    BlockPool pool;
    auto* p = static_cast<char*>(pool.allocate(20));  // a 32-byte block
    EXPECT_FALSE(__asan_address_is_poisoned(p));
    EXPECT_FALSE(__asan_address_is_poisoned(p + 19));
    EXPECT_TRUE(__asan_address_is_poisoned(p + 20)) << "an overrun into the rest of the block goes unseen";
    pool.deallocate(p, 20);
    EXPECT_TRUE(__asan_address_is_poisoned(p)) << "a use after free goes unseen";
    EXPECT_TRUE(__asan_address_is_poisoned(p + 8));
    // Oldest first: the block just freed is not the next one handed out.
    void* q = pool.allocate(20);
    EXPECT_NE(q, p);
    pool.deallocate(q, 20);
}
#endif

}  // namespace
