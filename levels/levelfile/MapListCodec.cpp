/*
 * Turns a MapList into the bytes of a serialized .NET list of level records and back, by two
 * routes. The general route builds or checks an object graph and leaves the stream itself to the
 * nrbf reader and writer; the direct route writes and matches the bytes on its own. The direct
 * route cuts its fixed byte stretches from a sample encoded once by the general route, so the
 * general encoder must not depend on the direct one. Decoding tries the direct match first and
 * hands whatever differs to the general reader, which also supplies the error.
 */
#include "levels/levelfile/MapListCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/store/NrbfReader.h"
#include "platform/store/NrbfWriter.h"

namespace glimmer {
namespace {

using engine::nrbf::BinaryType;
using engine::nrbf::ClassLayout;
using engine::nrbf::Graph;
using engine::nrbf::MemberType;
using engine::nrbf::Object;
using engine::nrbf::PrimitiveType;
using engine::nrbf::Value;

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::size_t kMapMembers = 11;
constexpr std::size_t kFruitCount = 5;

// This order is shared by kMemberNames, the values levelGraph lists for a record and the fields of
// the direct form. Values are paired with names by position alone, so an entry moved here has to
// move in all of them.
enum MapMember : std::size_t {
    kLevel,
    kTargetScore,
    kLimitTime,
    kFruits,
    kFreeze,
    kPower1,
    kPower2,
    kPower3,
    kStars,
    kLocked,
    kHightScore
};
constexpr std::array<std::string_view, kMapMembers> kMemberNames = {
    "Level",  "TargetScore", "LimitTime", "Fruits", "Freeze",    "Power1",
    "Power2", "Power3",      "Stars",     "Locked", "HightScore"};

// Fruits would come out as Int32 too, which is the type of its elements and not of the member.
// mapMemberType and readMap therefore deal with kFruits before they ask.
PrimitiveType primitiveOf(std::size_t member) {
    if (member == kLimitTime) return PrimitiveType::Single;
    if (member == kLocked) return PrimitiveType::Boolean;
    return PrimitiveType::Int32;
}

MemberType mapMemberType(std::size_t member) {
    return member == kFruits ? MemberType::ofPrimitiveArray(PrimitiveType::Int32)
                             : MemberType::ofPrimitive(primitiveOf(member));
}

std::string listTypeName() {
    return std::string(kListPrefix) + kMapClassName + ", " + kLevelLibraryName + "]]";
}

// ---- writing ------------------------------------------------------------------------------------------

std::vector<ClassLayout> levelLayouts() {
    // The positions in the returned vector matter: levelGraph refers to the list's layout as info
    // 0 and to the record's as info 1.
    ClassLayout list{
        listTypeName(),
        "",
        {"_items", "_size", "_version"},
        {MemberType::ofClass("Map[]", kLevelLibraryName), MemberType::ofPrimitive(PrimitiveType::Int32),
         MemberType::ofPrimitive(PrimitiveType::Int32)}};
    ClassLayout map{kMapClassName, kLevelLibraryName, {}, {}};
    for (std::size_t m = 0; m < kMapMembers; ++m) {
        map.memberNames.emplace_back(kMemberNames[m]);
        map.memberTypes.push_back(mapMemberType(m));
    }
    return {std::move(list), std::move(map)};
}

const std::vector<ClassLayout>& sharedLayouts() {
    static const std::vector<ClassLayout> layouts = levelLayouts();
    return layouts;
}

// Handles: 1 the list, 2 the items array, 3.. the records, then their Fruits arrays. The writer
// renumbers them in stream order, which gives the runtime's own ids.
Graph levelGraph(const MapList& maps) {
    // With 300 levels the list is 1, the items array 2, the records 3 to 302 and their Fruits 303
    // to 602. A record and its Fruits are thus n apart, which 3 + n + i relies on below.
    const auto n = static_cast<std::int32_t>(maps.size());
    const std::int32_t capacity = listCapacityFor(maps.size());
    Graph g;
    g.layouts = sharedLayouts();
    g.rootId = 1;
    g.reserve(2 + 2 * maps.size());

    Object list;
    list.id = 1;
    list.info = 0;
    list.values = {Value::reference(2), Value::int32(n), Value::int32(n)};
    g.add(std::move(list));

    Object items;
    items.kind = Object::Kind::Array;
    items.id = 2;
    // For an array info is a position in g.arrays, for a class object one in g.layouts, so this 0
    // and the list's 0 mean different things.
    items.info = 0;
    g.arrays.push_back({MemberType::ofClass(kMapClassName, kLevelLibraryName), {capacity}, {}});
    items.values.reserve(static_cast<std::size_t>(capacity));
    for (std::int32_t i = 0; i < n; ++i) items.values.push_back(Value::reference(3 + i));
    // Slots past the last record are null up to the capacity: 300 records in 512 slots leave 212
    // of them.
    items.values.resize(static_cast<std::size_t>(capacity), Value::null());
    g.add(std::move(items));

    for (std::int32_t i = 0; i < n; ++i) {
        const Map& m = maps[static_cast<std::size_t>(i)];
        Object record;
        record.id = 3 + i;
        record.info = 1;
        record.values = {Value::int32(m.Level),       Value::int32(m.TargetScore), Value::single(m.LimitTime),
                         Value::reference(3 + n + i), Value::int32(m.Freeze),      Value::int32(m.Power1),
                         Value::int32(m.Power2),      Value::int32(m.Power3),      Value::int32(m.Stars),
                         Value::boolean(m.Locked),    Value::int32(m.HightScore)};
        g.add(std::move(record));
    }
    for (std::int32_t i = 0; i < n; ++i) {
        Object fruits;
        fruits.kind = Object::Kind::PrimitiveArray;
        fruits.id = 3 + n + i;
        fruits.primitive = PrimitiveType::Int32;
        for (std::int32_t colour : maps[static_cast<std::size_t>(i)].Fruits)
            fruits.values.push_back(Value::int32(colour));
        g.add(std::move(fruits));
    }
    return g;
}

// ---- reading ------------------------------------------------------------------------------------------

bool isListOfMap(std::string_view typeName) {
    if (typeName.substr(0, kListPrefix.size()) != kListPrefix) return false;
    // Prefix and closing brackets must both fit before the lengths are subtracted, or the unsigned
    // length of the argument would wrap round. The prefix has 35 characters, so a name shorter
    // than 37 is refused.
    if (typeName.size() < kListPrefix.size() + 2 || typeName.substr(typeName.size() - 2) != "]]")
        return false;
    const std::string_view argument =
        typeName.substr(kListPrefix.size(), typeName.size() - kListPrefix.size() - 2);
    return engine::nrbf::simpleName(argument) == kMapClassName;
}

// Types for records written without them: widths of the primitives are what matters.
std::optional<MemberType> knownMemberType(std::string_view className, std::string_view member) {
    if (className == kMapClassName) {
        for (std::size_t m = 0; m < kMapMembers; ++m) {
            if (kMemberNames[m] == member) return mapMemberType(m);
        }
    } else if (isListOfMap(className)) {
        if (member == "_items") return MemberType{};  // an object: its own record says what it is
        if (member == "_size" || member == "_version") return MemberType::ofPrimitive(PrimitiveType::Int32);
    }
    return std::nullopt;
}

// Checks a parsed graph from the root down and copies it into Map records. It holds only a
// reference to the graph, which must outlive it, and its index cache is valid for that graph
// alone.
class LevelGraphReader {
public:
    explicit LevelGraphReader(const Graph& g) : g_(g) {}

    // Fills `out` from the graph, or returns why the graph is not a level list.
    std::string read(MapList& out) {
        const Object* root = g_.find(g_.rootId);
        if (root->kind != Object::Kind::Class || !isListOfMap(g_.layouts[root->info].name)) {
            return "the root object is not a list of Map";
        }
        const ClassLayout& listLayout = g_.layouts[root->info];
        // Members are found by name, so their order in the stream is free. _version must be
        // present with the right type, but its value is not used.
        const int itemsAt = listLayout.find("_items");
        const int sizeAt = listLayout.find("_size");
        if (itemsAt < 0 || sizeAt < 0 || listLayout.find("_version") < 0) {
            return "the list lacks one of _items, _size and _version";
        }
        if (!root->values[sizeAt].isPrimitive(PrimitiveType::Int32) ||
            !root->values[listLayout.find("_version")].isPrimitive(PrimitiveType::Int32)) {
            return "the list's _size or _version is not an Int32";
        }
        const Object* items = referenced(root->values[itemsAt]);
        if (!items || !isMapArray(*items)) return "the list's _items is not a one-dimensional array of Map";
        const std::int32_t size = root->values[sizeAt].asInt32();
        // _size is held to the slots that exist before memory is reserved for it: with 4 slots, 4
        // is a full list, while 5 or -1 is an error.
        if (size < 0 || static_cast<std::size_t>(size) > items->values.size()) {
            return "the list's _size " + std::to_string(size) + " is outside its capacity " +
                   std::to_string(items->values.size());
        }
        out.reserve(static_cast<std::size_t>(size));
        // Slots past _size are walked too. They may be null or hold a leftover Map, which is
        // skipped unread, but anything else in them fails the whole list.
        for (std::size_t slot = 0; slot < items->values.size(); ++slot) {
            const Value& element = items->values[slot];
            const bool used = slot < static_cast<std::size_t>(size);
            if (element.isNull()) {
                if (used) return "slot " + std::to_string(slot) + " below _size is null";
                continue;
            }
            const Object* record = referenced(element);
            if (!record || record->kind != Object::Kind::Class ||
                g_.layouts[record->info].name != kMapClassName) {
                return "slot " + std::to_string(slot) + " of _items holds no Map";
            }
            if (!used) continue;
            // The record is appended before it is read, so an error leaves an entry with default
            // values at the end of out; decodeMapListGeneric then returns the error and drops the
            // list.
            std::string why = readMap(*record, out.emplace_back());
            if (!why.empty()) return "record " + std::to_string(slot) + ": " + why;
        }
        return {};
    }

private:
    const Object* referenced(const Value& v) const {
        return v.kind == Value::Kind::Reference ? g_.find(v.referenceId()) : nullptr;
    }

    // An element type of Object is accepted beside Map because read() checks the class of each
    // filled slot anyway. More dimensions or explicit lower bounds are refused, since slots are
    // counted plainly from 0.
    bool isMapArray(const Object& items) const {
        if (items.kind != Object::Kind::Array) return false;
        const engine::nrbf::ArrayShape& shape = g_.arrays[items.info];
        if (shape.lengths.size() != 1 || !shape.lowerBounds.empty()) return false;
        const MemberType& t = shape.elementType;
        return t.binary == BinaryType::Object ||
               (t.binary == BinaryType::Class && t.className == kMapClassName);
    }

    // Where each of the eleven members sits in a layout, worked out once per layout.
    const std::array<int, kMapMembers>& memberIndex(int layout) {
        if (indexOf_.size() <= static_cast<std::size_t>(layout)) indexOf_.resize(layout + 1);
        auto& slot = indexOf_[layout];
        if (!slot) {
            slot.emplace();
            for (std::size_t m = 0; m < kMapMembers; ++m)
                (*slot)[m] = g_.layouts[layout].find(kMemberNames[m]);
        }
        return *slot;
    }

    // The first loop proves each member present and, Fruits apart, of its expected primitive type,
    // so the conversions further down need no tests. m is written only after the last check, so a
    // refused record keeps its defaults.
    std::string readMap(const Object& record, Map& m) {
        const std::array<int, kMapMembers>& at = memberIndex(record.info);
        std::array<const Value*, kMapMembers> v{};
        for (std::size_t i = 0; i < kMapMembers; ++i) {
            if (at[i] < 0) return "member " + std::string(kMemberNames[i]) + " is missing";
            v[i] = &record.values[at[i]];
            if (i != kFruits && !v[i]->isPrimitive(primitiveOf(i))) {
                return "member " + std::string(kMemberNames[i]) + " has the wrong type";
            }
        }
        const Object* fruits = referenced(*v[kFruits]);
        if (!fruits || fruits->kind != Object::Kind::PrimitiveArray ||
            fruits->primitive != PrimitiveType::Int32) {
            return "Fruits is not an Int32 array";
        }
        // Map::Fruits has exactly five places, so the length is settled before the copy; four or
        // six colours make the record, and with it the list, unreadable.
        if (fruits->values.size() != kFruitCount) {
            return "Fruits holds " + std::to_string(fruits->values.size()) + " colours instead of 5";
        }
        m.Level = v[kLevel]->asInt32();
        m.TargetScore = v[kTargetScore]->asInt32();
        m.LimitTime = v[kLimitTime]->asSingle();
        for (std::size_t c = 0; c < kFruitCount; ++c) m.Fruits[c] = fruits->values[c].asInt32();
        m.Freeze = v[kFreeze]->asInt32();
        m.Power1 = v[kPower1]->asInt32();
        m.Power2 = v[kPower2]->asInt32();
        m.Power3 = v[kPower3]->asInt32();
        m.Stars = v[kStars]->asInt32();
        m.Locked = v[kLocked]->asBoolean();
        m.HightScore = v[kHightScore]->asInt32();
        return {};
    }

    const Graph& g_;
    std::vector<std::optional<std::array<int, kMapMembers>>> indexOf_;
};

// ---- the direct form ------------------------------------------------------------------------------------
// Our writer's stream has one shape: the header, the library, the list, the items array, the first record
// with its member types, the others by reference to it, then the Fruits arrays. Its fixed parts are taken
// once from the general writer, so the two cannot drift apart.

constexpr std::uint8_t kClassWithId = 0x01, kMemberReference = 0x09, kObjectNull = 0x0A, kMessageEnd = 0x0B,
                       kNullMultiple256 = 0x0D, kNullMultiple = 0x0E, kArraySinglePrimitive = 0x0F,
                       kInt32Type = 0x08;
// The library takes an id of its own in the stream, so ids are one higher than in levelGraph: for
// 300 levels, records 4 to 303 and Fruits 304 to 603.
constexpr std::int32_t kFirstRecordId = 4;  // 1 the list, 2 the library, 3 the items array

// Appends to the caller's vector without clearing it. Numbers are split by shifting, lowest byte
// first, so the output does not depend on the machine's byte order.
struct Bytes {
    std::vector<std::uint8_t>& out;
    void byte(std::uint8_t b) { out.push_back(b); }
    void int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                   static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
        out.insert(out.end(), b, b + 4);
    }
    void single(float f) {
        // The bit pattern is copied, not the value: 60.0f is 0x42700000 and goes out as 00 00 70
        // 42.
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        int32(static_cast<std::int32_t>(u));
    }
    void reference(std::int32_t id) {
        byte(kMemberReference);
        int32(id);
    }
    // One null takes one byte, 2 to 255 take two and longer runs five, so 212 nulls become 0D D4.
    // Cursor::nullRun accepts just this choice, so the two must change together.
    void nullRun(std::size_t count) {
        if (count == 0) return;
        if (count == 1) {
            byte(kObjectNull);
        } else if (count < 256) {
            byte(kNullMultiple256);
            byte(static_cast<std::uint8_t>(count));
        } else {
            byte(kNullMultiple);
            int32(static_cast<std::int32_t>(count));
        }
    }
};

// The stretches that are the same in each stream. _size and _version go between head and
// arrayHead, the capacity between arrayHead and arrayTail, and the references and nulls between
// arrayTail and firstRecord.
struct Shape {
    std::vector<std::uint8_t> head;         // up to the list's _size
    std::vector<std::uint8_t> arrayHead;    // the items array up to its length
    std::vector<std::uint8_t> arrayTail;    // its element type
    std::vector<std::uint8_t> firstRecord;  // the first record up to its values
};

std::vector<std::uint8_t>::const_iterator findBytes(const std::vector<std::uint8_t>& in, std::size_t from,
                                                    std::initializer_list<std::uint8_t> needle) {
    return std::search(in.begin() + static_cast<std::ptrdiff_t>(from), in.end(), needle.begin(),
                       needle.end());
}

Shape makeShape() {
    // One record with values that stand out: size and version 1, capacity 4, Level 0x7E7E7E7E.
    Map probe;
    probe.Level = 0x7E7E7E7E;
    std::vector<std::uint8_t> s;
    // This has to be the general encoder: encodeMapList asks directShape() for the shape, which is
    // still being made here, and would re-enter the initialisation of its static.
    encodeMapListGeneric(MapList{probe}, s);
    Shape shape;
    // Size and version are matched together with the start of the items array and its id 3,
    // because the bytes of a lone 1 also occur earlier, in the stream's header.
    const auto sizeAt = findBytes(s, 0, {1, 0, 0, 0, 1, 0, 0, 0, 0x07, 3, 0, 0, 0});
    shape.head.assign(s.cbegin(), sizeAt);
    const auto arrayAt = sizeAt + 8;
    const auto lengthAt = findBytes(s, static_cast<std::size_t>(arrayAt - s.cbegin()), {4, 0, 0, 0, 0x04});
    shape.arrayHead.assign(arrayAt, lengthAt);
    const auto refAt =
        findBytes(s, static_cast<std::size_t>(lengthAt - s.cbegin()), {kMemberReference, 4, 0, 0, 0});
    // Starts 4 bytes on to leave out the capacity, which varies with the list.
    shape.arrayTail.assign(lengthAt + 4, refAt);
    const auto recordAt = refAt + 5 + 2;  // the reference, then three nulls as one run
    const auto levelAt =
        findBytes(s, static_cast<std::size_t>(recordAt - s.cbegin()), {0x7E, 0x7E, 0x7E, 0x7E});
    // Ends just before Level, so it holds the first record's id, member names and member types but
    // none of its values.
    shape.firstRecord.assign(recordAt, levelAt);
    return shape;
}

const Shape& directShape() {
    static const Shape shape = makeShape();
    return shape;
}

// Reads forward and checks what is left before taking it; at_ never passes the end, so in_.size()
// - at_ cannot wrap. A compound read such as reference() may fail after moving at_, so once a read
// returns false the cursor cannot be used to try something else.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> in) : in_(in) {}
    bool expect(const std::vector<std::uint8_t>& part) {
        if (in_.size() - at_ < part.size() || std::memcmp(in_.data() + at_, part.data(), part.size()) != 0)
            return false;
        at_ += part.size();
        return true;
    }
    bool byte(std::uint8_t& b) {
        if (at_ >= in_.size()) return false;
        b = in_[at_++];
        return true;
    }
    bool is(std::uint8_t want) {
        std::uint8_t b;
        return byte(b) && b == want;
    }
    bool int32(std::int32_t& v) {
        if (in_.size() - at_ < 4) return false;
        const std::uint8_t* p = in_.data() + at_;
        v = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
        at_ += 4;
        return true;
    }
    bool is32(std::int32_t want) {
        std::int32_t v;
        return int32(v) && v == want;
    }
    bool single(float& f) {
        std::int32_t v;
        if (!int32(v)) return false;
        std::memcpy(&f, &v, 4);
        return true;
    }
    bool reference(std::int32_t id) { return is(kMemberReference) && is32(id); }
    bool nullRun(std::size_t count) {
        if (count == 0) return true;
        if (count == 1) return is(kObjectNull);
        if (count < 256) return is(kNullMultiple256) && is(static_cast<std::uint8_t>(count));
        return is(kNullMultiple) && is32(static_cast<std::int32_t>(count));
    }
    bool atEnd() const { return at_ == in_.size(); }

private:
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
};

// Reads a stream in exactly our writer's shape; false for anything else (the general reader decides).
bool readDirect(std::span<const std::uint8_t> bytes, MapList& out) {
    const Shape& shape = directShape();
    Cursor c(bytes);
    std::int32_t n = 0, version = 0, capacity = 0;
    // _version may be any number, but the capacity must be what listCapacityFor gives for n; a
    // list stored with other spare room goes to the general reader.
    if (!c.expect(shape.head) || !c.int32(n) || !c.int32(version) || n < 0 || !c.expect(shape.arrayHead) ||
        !c.int32(capacity) || capacity != listCapacityFor(static_cast<std::size_t>(n)) ||
        !c.expect(shape.arrayTail))
        return false;
    // A record needs at least 86 bytes: 5 for its reference, 51 for itself and 30 for its Fruits.
    // Dividing by 64 therefore refuses no genuine list, yet stops a false count from making resize
    // ask for a huge block.
    if (static_cast<std::size_t>(n) > bytes.size() / 64)
        return false;  // more records than the bytes can hold
    for (std::int32_t i = 0; i < n; ++i)
        if (!c.reference(kFirstRecordId + i)) return false;
    if (!c.nullRun(static_cast<std::size_t>(capacity - n))) return false;
    out.resize(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        Map& m = out[static_cast<std::size_t>(i)];
        // The first record spells out the member names and types. Each later one is a tag, its own
        // id and the id of the record whose layout it shares, which must be 4.
        if (i == 0 ? !c.expect(shape.firstRecord)
                   : !(c.is(kClassWithId) && c.is32(kFirstRecordId + i) && c.is32(kFirstRecordId)))
            return false;
        std::uint8_t locked = 0;
        // The chain stops at the first failed read, and its order is the field order of the
        // stream. A Locked byte above 1 also counts as a mismatch.
        if (!c.int32(m.Level) || !c.int32(m.TargetScore) || !c.single(m.LimitTime) ||
            !c.reference(kFirstRecordId + n + i) || !c.int32(m.Freeze) || !c.int32(m.Power1) ||
            !c.int32(m.Power2) || !c.int32(m.Power3) || !c.int32(m.Stars) || !c.byte(locked) || locked > 1 ||
            !c.int32(m.HightScore))
            return false;
        m.Locked = locked == 1;
    }
    // The Fruits arrays come after all the records, in record order, with ids that carry on from
    // theirs; each must state a length of 5.
    for (std::int32_t i = 0; i < n; ++i) {
        if (!c.is(kArraySinglePrimitive) || !c.is32(kFirstRecordId + n + i) ||
            !c.is32(static_cast<std::int32_t>(kFruitCount)) || !c.is(kInt32Type))
            return false;
        for (std::int32_t& colour : out[static_cast<std::size_t>(i)].Fruits)
            if (!c.int32(colour)) return false;
    }
    // Bytes left after the end mark are a mismatch too, so the general reader judges them.
    return c.is(kMessageEnd) && c.atEnd();
}

}  // namespace

// Doubles from 4, as a .NET list does when items are added one by one: 0 gives 0, 3 gives 4, 5
// gives 8 and 300 gives 512. readDirect compares with this, so another rule would send lists
// already stored down the general route.
std::int32_t listCapacityFor(std::size_t count) {
    if (count == 0) return 0;
    std::size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return static_cast<std::int32_t>(capacity);
}

void encodeMapListGeneric(const MapList& maps, std::vector<std::uint8_t>& out) {
    engine::nrbf::writeGraph(levelGraph(maps), out);
}

// Keeps step with readDirect, which expects these parts in this order. What out already holds
// stays in front. An empty list has capacity 0 and so gets no references, nulls or records.
void encodeMapList(const MapList& maps, std::vector<std::uint8_t>& out) {
    const Shape& shape = directShape();
    const auto n = static_cast<std::int32_t>(maps.size());
    const std::int32_t capacity = listCapacityFor(maps.size());
    Bytes w{out};
    out.reserve(out.size() + shape.head.size() + 64 + 100 * maps.size());
    out.insert(out.end(), shape.head.begin(), shape.head.end());
    w.int32(n);  // _size
    w.int32(n);  // _version
    out.insert(out.end(), shape.arrayHead.begin(), shape.arrayHead.end());
    w.int32(capacity);
    out.insert(out.end(), shape.arrayTail.begin(), shape.arrayTail.end());
    for (std::int32_t i = 0; i < n; ++i) w.reference(kFirstRecordId + i);
    w.nullRun(static_cast<std::size_t>(capacity - n));
    for (std::int32_t i = 0; i < n; ++i) {
        const Map& m = maps[static_cast<std::size_t>(i)];
        // The later records point back to id 4 for their layout, so the record that describes it
        // has to be written first.
        if (i == 0) {
            out.insert(out.end(), shape.firstRecord.begin(), shape.firstRecord.end());
        } else {
            w.byte(kClassWithId);
            w.int32(kFirstRecordId + i);
            w.int32(kFirstRecordId);
        }
        w.int32(m.Level);
        w.int32(m.TargetScore);
        w.single(m.LimitTime);
        w.reference(kFirstRecordId + n + i);
        for (std::int32_t v : {m.Freeze, m.Power1, m.Power2, m.Power3, m.Stars}) w.int32(v);
        w.byte(m.Locked ? 1 : 0);
        w.int32(m.HightScore);
    }
    for (std::int32_t i = 0; i < n; ++i) {
        w.byte(kArraySinglePrimitive);
        w.int32(kFirstRecordId + n + i);
        w.int32(static_cast<std::int32_t>(kFruitCount));
        w.byte(kInt32Type);
        for (std::int32_t colour : maps[static_cast<std::size_t>(i)].Fruits) w.int32(colour);
    }
    w.byte(kMessageEnd);
}

std::vector<std::uint8_t> encodeMapList(const MapList& maps) {
    std::vector<std::uint8_t> out;
    out.reserve(128 + 90 * maps.size());
    encodeMapList(maps, out);
    return out;
}

// A failed direct read may leave maps partly filled. That list is dropped, as the general decoder
// starts with one of its own.
engine::Result<MapList> decodeMapList(std::span<const std::uint8_t> bytes) {
    MapList maps;
    if (readDirect(bytes, maps)) return maps;
    return decodeMapListGeneric(bytes);
}

engine::Result<MapList> decodeMapListGeneric(std::span<const std::uint8_t> bytes) {
    engine::nrbf::ReadOptions options;
    options.memberTypeOf = knownMemberType;
    engine::nrbf::ReadResult parsed = engine::nrbf::readGraph(bytes, options);
    if (!parsed.ok()) return parsed.status();
    MapList maps;
    // parsed has to stay alive during read(), since the reader refers to its graph. Bytes that do
    // not parse return the parser's own status; a graph that parses but is no valid level list is
    // reported as damaged, with the reason from read().
    if (std::string error = LevelGraphReader(parsed.value()).read(maps); !error.empty()) {
        return engine::Status::damaged(error);
    }
    return maps;
}

}  // namespace glimmer
