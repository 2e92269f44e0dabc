/*
 * Checks the conversion between a level list and its byte stream in both directions. Round trips
 * show that no field is lost, and a separately built example stream ties reader and writer to one
 * fixed layout. Variants that must be accepted come from changing a LevelStreamShape, while
 * streams that must be refused come from editing the example at known offsets. The direct encoder
 * and decoder are also compared with the generic ones, which must give the same bytes, records and
 * errors. Random input uses fixed seeds, so a failing round can be repeated.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "levels/levelfile/MapListCodec.h"
#include "support/levels/LevelStream.h"

using namespace glimmer;
using testsupport::levelStream;
using testsupport::LevelStreamShape;

namespace {

// Field-by-field equality with LimitTime compared by its bits, so NaNs and -0 count too.
void expectSameRecords(const MapList& want, const MapList& got) {
    // Has to stop the helper on a mismatch, because the loop below indexes both lists up to the
    // wanted size.
    ASSERT_EQ(want.size(), got.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        const Map& a = want[i];
        const Map& b = got[i];
        EXPECT_EQ(a.Level, b.Level);
        EXPECT_EQ(a.TargetScore, b.TargetScore);
        // With a plain float comparison a NaN would differ from itself and -0 would equal 0, so
        // neither would be checked properly.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.LimitTime), std::bit_cast<std::uint32_t>(b.LimitTime));
        EXPECT_EQ(a.Fruits, b.Fruits);
        EXPECT_EQ(a.Freeze, b.Freeze);
        EXPECT_EQ(a.Power1, b.Power1);
        EXPECT_EQ(a.Power2, b.Power2);
        EXPECT_EQ(a.Power3, b.Power3);
        EXPECT_EQ(a.Stars, b.Stars);
        EXPECT_EQ(a.Locked, b.Locked);
        EXPECT_EQ(a.HightScore, b.HightScore);
    }
}

// Fields take arbitrary bit patterns, including negative numbers and NaN times, to show that the
// codec carries values without judging them. The braces evaluate their members from left to right,
// so a seed gives the same records on each run.
MapList randomRecords(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    auto any = [&] { return static_cast<std::int32_t>(rng()); };
    MapList maps(count);
    for (Map& m : maps) {
        m = {any(),
             any(),
             std::bit_cast<float>(static_cast<std::uint32_t>(rng())),
             {any(), any(), any(), any(), any()},
             any(),
             any(),
             any(),
             any(),
             any(),
             (rng() & 1) != 0,
             any()};
    }
    return maps;
}

// These must stay equal to the records that levelStream() writes, since the example tests compare
// the two. Index 1, for instance, is level 2 with target 1800, time 63, Freeze 1, 1 star, locked,
// and best score 10.
MapList exampleRecords() {
    MapList maps(3);
    for (int i = 0; i < 3; ++i) {
        maps[i] = {i + 1, 1700 + 100 * i, float(61 + 2 * i), {1, 2, 3, 4, 5}, i % 3, 0, 0, 0, i % 4,
                   i > 0, 10 * i};
    }
    return maps;
}

}  // namespace

TEST(MapListCodec, RoundTripKeepsEveryFieldForAnyCount) {
    // Covers the empty list, a single record, and the normal 300 with its two neighbours. The seed
    // changes with the count, so the lists are not prefixes of one another.
    for (std::size_t count : {0u, 1u, 299u, 300u, 301u}) {
        SCOPED_TRACE("count " + std::to_string(count));
        const MapList maps = randomRecords(count, static_cast<unsigned>(count) + 7);
        const engine::Result<MapList> back = decodeMapList(encodeMapList(maps));
        ASSERT_TRUE(back.ok()) << back.error();
        expectSameRecords(maps, back.value());
    }
}

TEST(MapListCodec, SameListGivesSameBytes) {
    const MapList maps = randomRecords(300, 1);
    EXPECT_EQ(encodeMapList(maps), encodeMapList(maps));
}

TEST(MapListCodec, CapacityGrowsLikeTheRuntimeList) {
    struct Case {
        std::size_t count;
        std::int32_t capacity;
    };
    // Capacity is 0 for an empty list, otherwise 4 doubled until the count fits: 5 needs 8, 300
    // needs 512 and 513 needs 1024. It matters to the bytes because the unused slots are written
    // as nulls.
    for (Case c : {Case{0, 0}, {1, 4}, {4, 4}, {5, 8}, {299, 512}, {300, 512}, {513, 1024}}) {
        EXPECT_EQ(listCapacityFor(c.count), c.capacity) << c.count;
    }
}

TEST(MapListCodec, ExampleStreamFollowsTheRecordTable) {
    const std::vector<std::uint8_t> golden = levelStream();
    // 665 is 0x299, so the last offset in the table below, 0x298, is the final byte of the stream.
    ASSERT_EQ(golden.size(), 665u);
    struct At {
        std::size_t offset;
        std::uint8_t type;
    };
    // The offsets guard the edits made by later tests, which depend on the same positions. The Map
    // objects at 0x1D8 and 0x20B lie 51 bytes apart, and the Int32[] records from 0x23E on follow
    // each other every 30 bytes.
    for (At at : {At{0x000, 0x00},
                  {0x011, 0x0C},
                  {0x05D, 0x04},
                  {0x0FC, 0x09},
                  {0x109, 0x07},
                  {0x120, 0x09},
                  {0x12F, 0x0A},
                  {0x130, 0x05},
                  {0x1D8, 0x01},
                  {0x20B, 0x01},
                  {0x23E, 0x0F},
                  {0x25C, 0x0F},
                  {0x27A, 0x0F},
                  {0x298, 0x0B}}) {
        EXPECT_EQ(golden[at.offset], at.type) << std::hex << at.offset;
    }
}

// Unlike a round trip, this finds a mistake that reader and writer share, because the stream is
// not made by the encoder under test.
TEST(MapListCodec, ExampleStreamDecodesAndOurWriterMatchesItByteForByte) {
    const std::vector<std::uint8_t> golden = levelStream();
    const engine::Result<MapList> decoded = decodeMapList(golden);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    expectSameRecords(exampleRecords(), decoded.value());
    EXPECT_EQ(encodeMapList(exampleRecords()), golden);
}

TEST(MapListCodec, WriterFoldsTrailingNullsLikeTheRuntime) {
    // 300 records in a list of 512: 212 nulls as one 0D D4 record right after the last slot.
    const std::vector<std::uint8_t> bytes = encodeMapList(randomRecords(300, 3));
    const std::uint8_t nullRun[] = {0x09, 0x2F, 0x01, 0x00,
                                    0x00, 0x0D, 0xD4, 0x05};  // ref 303, run, Map record
    // The run is searched for instead of being checked at a fixed offset. The reference before it
    // ties the run to the end of the slots: ids start at 4, so the 300th slot refers to 303.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(nullRun), std::end(nullRun)), bytes.end());
    // An empty list: a Map[] of length 0 and no Map class record.
    const std::vector<std::uint8_t> empty = encodeMapList({});
    const std::uint8_t array[] = {0x07, 3, 0,    0, 0,   0x00, 1,   0, 0, 0, 0, 0,
                                  0,    0, 0x04, 3, 'M', 'a',  'p', 2, 0, 0, 0, 0x0B};
    // Without this size check, stepping back from the end below could go before the start of the
    // vector.
    ASSERT_GE(empty.size(), sizeof array);
    EXPECT_TRUE(std::equal(std::begin(array), std::end(array), empty.end() - sizeof array));
}

TEST(MapListCodec, AcceptsOtherWritersVariants) {
    struct Case {
        const char* name;
        LevelStreamShape shape;
    };
    // Capacity 5 with three records leaves two slots, which is why there are two separate nulls.
    LevelStreamShape legacy;  // old Mono: simple library name, two nulls as 0A 0A
    legacy.library = "GlimmerdropData";
    legacy.capacity = 5;
    legacy.nullRun = {0x0A, 0x0A};
    // Three slots for three records, so the last reference is followed directly by the next record
    // with no nulls between.
    LevelStreamShape noSpare;
    noSpare.capacity = 3;
    LevelStreamShape mixedNulls;
    mixedNulls.capacity = 300;
    mixedNulls.nullRun = {0x0A, 0x0D, 0x05, 0x0E, 0x1F, 0x01,
                          0x00, 0x00, 0x0D, 0x00, 0x0A};  // 1 + 5 + 287 + 0 + 1
    LevelStreamShape roomy;  // a list made with a large capacity: far more slots than bytes after them
    roomy.capacity = 5000;
    // The count is stored in four bytes, low byte first: 0x1385 is 4997, which with the three
    // records makes 5000.
    roomy.nullRun = {0x0E, 0x85, 0x13, 0x00, 0x00};  // 4997 nulls
    LevelStreamShape objectArray;
    objectArray.itemsAsObjectArray = true;
    LevelStreamShape inlineFruits;
    inlineFruits.inlineFruits = true;
    LevelStreamShape shared;
    shared.sharedFruits = true;
    LevelStreamShape untyped;
    untyped.untypedMap = true;
    LevelStreamShape reordered;
    reordered.reversedMembers = true;
    for (const Case& c : {Case{"legacy Mono", legacy},
                          {"no spare slots", noSpare},
                          {"mixed null runs", mixedNulls},
                          {"capacity 5000", roomy},
                          {"object[] items", objectArray},
                          {"inline Int32[]", inlineFruits},
                          {"one shared Int32[]", shared},
                          {"untyped Map", untyped},
                          {"members reordered, one extra", reordered}}) {
        SCOPED_TRACE(c.name);
        const engine::Result<MapList> decoded = decodeMapList(levelStream(c.shape));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        // The shapes change how the list is stored and not what it holds, so one expected list
        // serves for each of them, including the one with an extra member.
        expectSameRecords(exampleRecords(), decoded.value());
    }
}

namespace {

// Replaces a number of bytes at an offset with others. Removing 0 makes it a pure insertion, and
// an empty insert a pure deletion.
struct Edit {
    std::size_t at;
    std::size_t remove;
    std::vector<std::uint8_t> insert;
};

// Offsets refer to the unedited stream, so the edits must be listed in ascending order and must
// not overlap.
std::vector<std::uint8_t> edited(std::vector<std::uint8_t> bytes, const std::vector<Edit>& edits) {
    for (auto e = edits.rbegin(); e != edits.rend(); ++e) {  // back to front keeps earlier offsets valid
        bytes.erase(bytes.begin() + e->at, bytes.begin() + e->at + e->remove);
        bytes.insert(bytes.begin() + e->at, e->insert.begin(), e->insert.end());
    }
    return bytes;
}

// Gives the four bytes of a value with the low byte first, so le(5) is 05 00 00 00. Going through
// the unsigned type makes -1 come out as four FF bytes.
std::vector<std::uint8_t> le(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
}

// Overwrites the first occurrence in place. The text must occur, and both strings must have the
// same length, so that the length prefix and the offsets after it stay right.
std::vector<std::uint8_t> replacedText(std::vector<std::uint8_t> bytes, const std::string& from,
                                       const std::string& to) {
    const auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(it, bytes.end()) << from;
    std::copy(to.begin(), to.end(), it);
    return bytes;
}

}  // namespace

// Offsets in the example stream: _items ref 0x0FC, _size 0x101, array kind 0x10E, rank 0x10F, length
// 0x113, slot refs 0x120/0x125/0x12A, null 0x12F, Map member count 0x139, Map extra info 0x19F, object
// 4's Fruits ref 0x1BA, object 5 at 0x1D8 (its Locked byte 0x206), object 6 at 0x20B, Int32[] 7 at 0x23E.
TEST(MapListCodec, RefusesMalformedStreamsWithAReason) {
    const std::vector<std::uint8_t> g = levelStream();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    LevelStreamShape shortFruits;
    // The length field and the data are cut together: the count becomes 4, and the fifth number,
    // 16 bytes into the values, is removed. The stream stays well formed, so the refusal must come
    // from the number of colours.
    std::vector<std::uint8_t> fourFruits = edited(g, {{0x23E + 5, 4, le(4)}, {0x23E + 10 + 16, 4, {}}});
    // Each entry departs from the sound example in one respect, so that its refusal can be traced
    // to the rule in its name. The example has four slots with the last one null, so a _size of 5
    // exceeds the capacity, while 4 fits but reaches the null.
    const Case cases[] = {
        {"empty", {}},
        {"first byte", edited(g, {{0, 1, {0x01}}})},
        {"major version 2", edited(g, {{9, 4, le(2)}})},
        {"no MessageEnd", edited(g, {{g.size() - 1, 1, {}}})},
        {"trailing byte", edited(g, {{g.size(), 0, {0x00}}})},
        {"record type 0x12", edited(g, {{0x12F, 1, {0x12}}})},
        {"record type 0x16", edited(g, {{0x12F, 1, {0x16}}})},
        {"root of another type", replacedText(g, "[[Map", "[[Zap")},
        {"no _size member", replacedText(g, "_size", "_sizf")},
        {"_size above capacity", edited(g, {{0x101, 4, le(5)}})},
        {"negative _size", edited(g, {{0x101, 4, le(-1)}})},
        {"null slot below _size", edited(g, {{0x101, 4, le(4)}})},
        {"Map lacks HightScore", replacedText(g, "HightScore", "HightScorf")},
        {"Stars typed UInt32", edited(g, {{0x19F + 8, 1, {0x0F}}})},
        {"Fruits typed UInt32[]", edited(g, {{0x23E + 9, 1, {0x0F}}})},
        {"Fruits null", edited(g, {{0x1BA, 5, {0x0A}}})},
        {"Fruits of 4 colours", fourFruits},
        {"items of rank 2", edited(g, {{0x10E, 5, {0x02, 2, 0, 0, 0}}, {0x117, 0, le(1)}})},
        {"items with lower bounds", edited(g, {{0x10E, 1, {0x03}}, {0x117, 0, le(0)}})},
        {"_items refers to the list", edited(g, {{0x0FD, 4, le(1)}})},
        {"Fruits refers to a Map", edited(g, {{0x1BB, 4, le(5)}})},
        {"duplicate object id", edited(g, {{0x20C, 4, le(5)}})},
        {"ClassWithId on a non-class", edited(g, {{0x1DD, 4, le(3)}})},
        {"reference to nothing", edited(g, {{0x121, 4, le(99)}})},
        {"negative array length", edited(g, {{0x113, 4, le(-1)}})},
        {"array longer than the file", edited(g, {{0x113, 4, le(0x7FFFFFF0)}})},
        {"negative member count", edited(g, {{0x139, 4, le(-1)}})},
        {"string prefix of 6 bytes", edited(g, {{0x16, 1, {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}}})},
        {"null run overruns the array", edited(g, {{0x12F, 1, {0x0D, 0x02}}})},
        {"MessageEnd as an element", edited(g, {{0x12A, 1, {0x0B}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Result<MapList> decoded = decodeMapList(c.bytes);
        EXPECT_FALSE(decoded.ok());
        // The failure kind matters as well as the refusal, since the file code moves a file aside
        // when it is Damaged.
        EXPECT_TRUE(decoded.is(engine::Failure::Damaged));
        // Set SHOW_REFUSALS in the environment to print each case with its message and judge
        // whether the wording helps.
        if (std::getenv("SHOW_REFUSALS")) std::printf("%-32s %s\n", c.name, decoded.error().c_str());
    }
}

TEST(MapListCodec, AnyNonZeroBooleanByteIsTrue) {
    // Offset 0x206 is the Locked byte of object 5, the second record, hence index 1 below. The
    // byte 2 is neither of the usual 0 and 1.
    const engine::Result<MapList> decoded = decodeMapList(edited(levelStream(), {{0x206, 1, {0x02}}}));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_TRUE(decoded.value()[1].Locked);
}

TEST(MapListCodec, EveryTruncationOfAFullFileIsRefused) {
    const std::vector<std::uint8_t> full = encodeMapList(randomRecords(300, 11));
    // Runs from the empty prefix up to one byte short of the full stream, which lacks just the
    // closing MessageEnd.
    for (std::size_t length = 0; length < full.size(); ++length) {
        const engine::Result<MapList> decoded = decodeMapList(std::span(full.data(), length));
        ASSERT_FALSE(decoded.ok()) << "a prefix of " << length << " bytes was accepted";
    }
}

TEST(MapListCodec, RandomByteChangesGiveAnErrorOrAValidList) {
    const std::vector<std::uint8_t> full = encodeMapList(randomRecords(300, 12));
    std::mt19937 rng(2024);
    int accepted = 0;
    for (int round = 0; round < 10000; ++round) {
        std::vector<std::uint8_t> bytes = full;
        // One to four bytes are changed per round. Positions may repeat, and a new byte may equal
        // the old one, so a round can also leave the stream valid.
        const int changes = 1 + static_cast<int>(rng() % 4);
        for (int c = 0; c < changes; ++c) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        const engine::Result<MapList> decoded = decodeMapList(bytes);
        if (decoded.ok()) {
            ++accepted;
            // 300 records are stored in an array of 512 slots, so a changed size must not yield
            // more than that.
            EXPECT_LE(decoded.value().size(), 512u);
        } else {
            EXPECT_FALSE(decoded.error().empty());
        }
    }
    // Most changes land in member values and leave a valid list; many others must be caught.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 10000);
}

TEST(MapListCodec, DirectWriterGivesTheGeneralWritersBytes) {
    // The counts lie around the points where the capacity doubles, so the null run varies: 256
    // leaves none, 255 leaves one, 257 leaves 255 in an array of 512, and 513 leaves 511, too many
    // for a one-byte count.
    for (std::size_t count : {0u, 1u, 2u, 3u, 4u, 5u, 127u, 128u, 129u, 255u, 256u, 257u, 300u, 513u}) {
        SCOPED_TRACE("count " + std::to_string(count));
        const MapList maps = randomRecords(count, static_cast<unsigned>(count) + 40);
        std::vector<std::uint8_t> general;
        // The generic writer fills a vector passed by the caller, while the direct one returns its
        // bytes.
        encodeMapListGeneric(maps, general);
        EXPECT_EQ(encodeMapList(maps), general);
    }
}

TEST(MapListCodec, DirectReaderAgreesWithTheGeneralOneOnDamagedStreams) {
    const std::vector<std::uint8_t> full = encodeMapList(randomRecords(40, 13));
    std::mt19937 rng(77);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = full;
        const int changes = 1 + static_cast<int>(rng() % 3);
        for (int c = 0; c < changes; ++c) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        // In one round of five the stream is also cut to a random shorter length, possibly to
        // nothing, so that the two readers are compared on early ends as well as on wrong values.
        if (round % 5 == 0) bytes.resize(rng() % bytes.size());
        const engine::Result<MapList> direct = decodeMapList(bytes), general = decodeMapListGeneric(bytes);
        // Both readers must agree on acceptance before their values are touched, because a failed
        // result has no list to compare.
        ASSERT_EQ(direct.ok(), general.ok()) << "round " << round;
        // The messages are compared too, so a change to a reason in one reader has to be made in
        // the other.
        EXPECT_EQ(direct.error(), general.error());
        if (direct.ok()) expectSameRecords(general.value(), direct.value());
    }
}
