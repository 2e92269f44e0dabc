/*
 * Checks the reader and writer of the NRBF binary object format against each other and against
 * hand-built streams. One test writes a small graph, reads it back and writes it again, expecting
 * identical bytes. The others append raw records to a common header and expect a refusal, mostly
 * with a word of the error text checked so that a failure for another reason does not pass.
 */
#include <gtest/gtest.h>

#include "platform/store/NrbfReader.h"
#include "platform/store/NrbfWriter.h"
#include "support/ByteBuilder.h"

using namespace engine::nrbf;
using testsupport::ByteBuilder;

namespace {

// A root class "Box" with a string, an object-typed int and a reference to an object[] that holds the
// same string again and a null run.
Graph boxGraph() {
    // An object's info is an index, and its kind decides into which table: layouts for a class
    // instance, texts for a string, arrays for an array. All three are 0 here because each table
    // has one entry.
    Graph g;
    g.rootId = 10;
    g.layouts.push_back(
        {"Box",
         "Lib",
         {"label", "count", "things"},
         {{BinaryType::String, PrimitiveType::Int32, {}, {}}, MemberType{}, MemberType::ofObject()}});
    g.texts.push_back("hello");
    Object box;
    box.id = 10;
    box.info = 0;
    // One value per member of the layout, in the same order. Ids 20 and 30 belong to objects added
    // further down, so references may point forward.
    box.values = {Value::reference(20), Value::int32(-7), Value::reference(30)};
    g.add(box);
    Object text;
    text.kind = Object::Kind::String;
    text.id = 20;
    text.info = 0;
    g.add(text);
    g.arrays.push_back({MemberType::ofObject(), {4}, {}});
    Object things;
    things.kind = Object::Kind::Array;
    things.id = 30;
    things.info = 0;
    things.values = {Value::reference(20), Value::null(), Value::null(), Value::single(1.5f)};
    g.add(things);
    return g;
}

}  // namespace

TEST(Nrbf, GraphWithStringsAndObjectSlotsRoundTrips) {
    const std::vector<std::uint8_t> bytes = writeGraph(boxGraph());
    const ReadResult read = readGraph(bytes);
    ASSERT_TRUE(read.ok()) << read.error();
    const Object* root = read.value().find(read.value().rootId);
    ASSERT_TRUE(root);
    EXPECT_EQ(read.value().layouts[root->info].name, "Box");
    EXPECT_EQ(read.value().layouts[root->info].library, "Lib");
    const Object* label = read.value().find(root->values[0].referenceId());
    ASSERT_TRUE(label && label->kind == Object::Kind::String);
    EXPECT_EQ(read.value().texts[label->info], "hello");
    // The member is declared as a plain object slot, so the Int32 type has to travel with the
    // value itself.
    EXPECT_TRUE(root->values[1].isPrimitive(PrimitiveType::Int32));
    EXPECT_EQ(root->values[1].asInt32(), -7);
    const Object* things = read.value().find(root->values[2].referenceId());
    ASSERT_TRUE(things && things->values.size() == 4);
    EXPECT_EQ(things->values[0].referenceId(), label->id);  // the string is shared, not copied
    EXPECT_TRUE(things->values[1].isNull() && things->values[2].isNull());
    EXPECT_EQ(things->values[3].asSingle(), 1.5f);
    EXPECT_EQ(writeGraph(read.value()), bytes);  // and writing what was read gives the same stream
}

namespace {

ByteBuilder header() {
    ByteBuilder b;
    b.u8(0x00).i32(1).i32(-1).i32(1).i32(0);
    return b;
}

}  // namespace

TEST(Nrbf, HugeNullRunsAreRefusedBeforeAllocating) {
    ByteBuilder tooLong = header();
    // 1,048,577 slots, one more than the length the second half of this test treats as allowed.
    tooLong.u8(0x10).i32(1).i32((1 << 20) + 1).u8(0x0E).i32((1 << 20) + 1).u8(0x0B);
    EXPECT_FALSE(readGraph(tooLong.bytes).ok());

    // Many arrays of allowed length, each one null run: the stream-wide budget stops them.
    ByteBuilder many = header();
    // Each array takes 14 bytes, so 112 bytes ask for 8 x 1,048,576 = 8,388,608 slots. No single
    // array is too long; only a total kept across the stream can catch this.
    for (int id = 1; id <= 8; ++id) many.u8(0x10).i32(id).i32(1 << 20).u8(0x0E).i32(1 << 20);
    many.u8(0x0B);
    const ReadResult read = readGraph(many.bytes);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error().find("null slots"), std::string::npos) << read.error();
}

TEST(Nrbf, DeepInlineNestingIsRefused) {
    ByteBuilder b = header();
    // Every array has one slot, filled by the next array, which gives 200 levels. A reader that
    // recurses per level needs a limit, or the input decides how much stack it uses.
    for (int depth = 0; depth < 200; ++depth) b.u8(0x10).i32(depth + 1).i32(1);
    b.u8(0x0A).u8(0x0B);
    const ReadResult read = readGraph(b.bytes);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error().find("nested"), std::string::npos) << read.error();
}

TEST(Nrbf, UntypedClassNeedsTheCallersMemberTypes) {
    ByteBuilder b = header();
    // This record gives the member's name but not its type, so the reader cannot tell how many
    // bytes the value 42 takes unless the caller says so.
    b.u8(0x0C).i32(2).str("Lib").u8(0x03).i32(1).str("Point").i32(1).str("x").i32(2).i32(42).u8(0x0B);
    EXPECT_FALSE(readGraph(b.bytes).ok());
    ReadOptions options;
    options.memberTypeOf = [](std::string_view cls, std::string_view member) -> std::optional<MemberType> {
        if (cls == "Point" && member == "x") return MemberType::ofPrimitive(PrimitiveType::Int32);
        return std::nullopt;
    };
    const ReadResult read = readGraph(b.bytes, options);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().find(1)->values[0].asInt32(), 42);
}

TEST(Nrbf, LibraryMustBeDefinedBeforeUse) {
    ByteBuilder b = header();
    // The class names library 2, which no earlier record defines. It has no members, so nothing
    // else in it needs resolving.
    b.u8(0x05).i32(1).str("Point").i32(0).i32(2).u8(0x0B);
    const ReadResult read = readGraph(b.bytes);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error().find("library"), std::string::npos) << read.error();
}
