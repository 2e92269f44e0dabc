/*
 * Converts the level list to and from an MS-NRBF object graph that holds a .NET List of Map.
 * Writing builds the whole graph in levelGraph, using the layouts kept by sharedLayouts, and
 * passes it to writeGraph. Reading goes the other way: readGraph parses the bytes, with
 * knownMemberType supplying types for records written without them, and LevelGraphReader then
 * checks the list, its items array, the records and their colour arrays while copying the levels
 * out. Both directions rely on kMemberNames and the MapMember enum having the same order.
 */
#include "levels/MapListCodec.h"

#include <array>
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

// Indexes kMemberNames and also gives the order in which levelGraph lists a record's values. A new
// member therefore has to go into the enum, the names, levelGraph and readMap at matching places,
// and into primitiveOf unless it is an Int32.
enum MapMember : std::size_t {
    kLevel, kTargetScore, kLimitTime, kFruits, kFreeze, kPower1, kPower2, kPower3, kStars, kLocked, kHightScore
};
// These spellings are looked up in the file, so correcting HightScore here would make existing
// files fail for a missing member.
constexpr std::array<std::string_view, kMapMembers> kMemberNames = {
    "Level", "TargetScore", "LimitTime", "Fruits", "Freeze", "Power1",
    "Power2", "Power3", "Stars", "Locked", "HightScore"};

// Not meant for kFruits, which would come out as a plain Int32; both callers deal with that member
// before asking.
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
    ClassLayout list{listTypeName(), "", {"_items", "_size", "_version"},
                     {MemberType::ofClass("Map[]", kLevelLibraryName), MemberType::ofPrimitive(PrimitiveType::Int32),
                      MemberType::ofPrimitive(PrimitiveType::Int32)}};
    ClassLayout map{kMapClassName, kLevelLibraryName, {}, {}};
    for (std::size_t m = 0; m < kMapMembers; ++m) {
        map.memberNames.emplace_back(kMemberNames[m]);
        map.memberTypes.push_back(mapMemberType(m));
    }
    // Class objects name their layout by position in this vector: info 0 is the list and info 1 a
    // Map.
    return {std::move(list), std::move(map)};
}

const std::vector<ClassLayout>& sharedLayouts() {
    static const std::vector<ClassLayout> layouts = levelLayouts();
    return layouts;
}

// Handles: 1 the list, 2 the items array, 3.. the records, then their Fruits arrays. The writer
// renumbers them in stream order, which gives the runtime's own ids.
Graph levelGraph(const MapList& maps) {
    const auto n = static_cast<std::int32_t>(maps.size());
    const std::int32_t capacity = listCapacityFor(maps.size());
    Graph g;
    g.layouts = sharedLayouts();
    g.rootId = 1;
    // One list, one items array, and two objects for each level: its record and its Fruits.
    g.reserve(2 + 2 * maps.size());

    Object list;
    list.id = 1;
    list.info = 0;
    // In layout order: _items, _size, _version. A new .NET list that had n items added one by one
    // would also have _version n.
    list.values = {Value::reference(2), Value::int32(n), Value::int32(n)};
    g.add(std::move(list));

    Object items;
    items.kind = Object::Kind::Array;
    items.id = 2;
    // For an array, info is an index into g.arrays, where the next line puts the shape; for a
    // class object it is an index into g.layouts.
    items.info = 0;
    g.arrays.push_back({MemberType::ofClass(kMapClassName, kLevelLibraryName), {capacity}, {}});
    items.values.reserve(static_cast<std::size_t>(capacity));
    for (std::int32_t i = 0; i < n; ++i) items.values.push_back(Value::reference(3 + i));
    // Fills the spare slots: five levels have capacity 8, so five references are followed by three
    // nulls.
    items.values.resize(static_cast<std::size_t>(capacity), Value::null());
    g.add(std::move(items));

    for (std::int32_t i = 0; i < n; ++i) {
        const Map& m = maps[static_cast<std::size_t>(i)];
        Object record;
        // With three levels the records take ids 3 to 5 and their Fruits arrays 6 to 8, which is
        // why record i refers to 3 + n + i.
        record.id = 3 + i;
        record.info = 1;
        record.values = {Value::int32(m.Level),  Value::int32(m.TargetScore), Value::single(m.LimitTime),
                         Value::reference(3 + n + i), Value::int32(m.Freeze), Value::int32(m.Power1),
                         Value::int32(m.Power2), Value::int32(m.Power3), Value::int32(m.Stars),
                         Value::boolean(m.Locked), Value::int32(m.HightScore)};
        g.add(std::move(record));
    }
    for (std::int32_t i = 0; i < n; ++i) {
        Object fruits;
        fruits.kind = Object::Kind::PrimitiveArray;
        fruits.id = 3 + n + i;
        fruits.primitive = PrimitiveType::Int32;
        for (std::int32_t colour : maps[static_cast<std::size_t>(i)].Fruits) fruits.values.push_back(Value::int32(colour));
        g.add(std::move(fruits));
    }
    return g;
}

// ---- reading ------------------------------------------------------------------------------------------

bool isListOfMap(std::string_view typeName) {
    if (typeName.substr(0, kListPrefix.size()) != kListPrefix) return false;
    // Past this test at least two characters follow the prefix, so the unsigned length computed
    // next cannot wrap below zero.
    if (typeName.size() < kListPrefix.size() + 2 || typeName.substr(typeName.size() - 2) != "]]") return false;
    const std::string_view argument = typeName.substr(kListPrefix.size(), typeName.size() - kListPrefix.size() - 2);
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

// Checks a parsed graph from the root down and copies the levels out. It holds only a reference to
// the graph, which must outlive it. Failures come back as text, and an empty string means success.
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
        const int itemsAt = listLayout.find("_items");
        const int sizeAt = listLayout.find("_size");
        // _version must be present and an Int32, but its value is not used.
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
        if (size < 0 || static_cast<std::size_t>(size) > items->values.size()) {
            return "the list's _size " + std::to_string(size) + " is outside its capacity " +
                   std::to_string(items->values.size());
        }
        out.reserve(static_cast<std::size_t>(size));
        // The loop also covers the spare slots. With _size 5 in an array of 8, slots 5 to 7 may be
        // null or hold a Map that is then ignored, but any other object there rejects the file.
        for (std::size_t slot = 0; slot < items->values.size(); ++slot) {
            const Value& element = items->values[slot];
            const bool used = slot < static_cast<std::size_t>(size);
            if (element.isNull()) {
                if (used) return "slot " + std::to_string(slot) + " below _size is null";
                continue;
            }
            const Object* record = referenced(element);
            if (!record || record->kind != Object::Kind::Class || g_.layouts[record->info].name != kMapClassName) {
                return "slot " + std::to_string(slot) + " of _items holds no Map";
            }
            if (!used) continue;
            // The entry is added before its record is checked, so a failure leaves an unfilled Map
            // at the end of out; decodeMapList clears the list in that case.
            std::string why = readMap(*record, out.emplace_back());
            if (!why.empty()) return "record " + std::to_string(slot) + ": " + why;
        }
        return {};
    }

private:
    const Object* referenced(const Value& v) const {
        // Nulls and primitives give a null pointer, so callers test the result before using it.
        return v.kind == Value::Kind::Reference ? g_.find(v.referenceId()) : nullptr;
    }

    bool isMapArray(const Object& items) const {
        if (items.kind != Object::Kind::Array) return false;
        const engine::nrbf::ArrayShape& shape = g_.arrays[items.info];
        if (shape.lengths.size() != 1 || !shape.lowerBounds.empty()) return false;
        const MemberType& t = shape.elementType;
        // An array declared as plain Object passes too, because read checks the class of each
        // element that is not null.
        return t.binary == BinaryType::Object || (t.binary == BinaryType::Class && t.className == kMapClassName);
    }

    // Where each of the eleven members sits in a layout, worked out once per layout.
    const std::array<int, kMapMembers>& memberIndex(int layout) {
        if (indexOf_.size() <= static_cast<std::size_t>(layout)) indexOf_.resize(layout + 1);
        auto& slot = indexOf_[layout];
        if (!slot) {
            slot.emplace();
            // Finding members by name lets a file list them in another order. A negative position
            // marks a missing member, which readMap then reports by name.
            for (std::size_t m = 0; m < kMapMembers; ++m) (*slot)[m] = g_.layouts[layout].find(kMemberNames[m]);
        }
        return *slot;
    }

    // Finishes its checks on types and the colour count before it assigns the first field of m.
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
        if (!fruits || fruits->kind != Object::Kind::PrimitiveArray || fruits->primitive != PrimitiveType::Int32) {
            return "Fruits is not an Int32 array";
        }
        // The copy below takes exactly five colours, so a shorter array would be read past its end
        // and a longer one would lose some.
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

}  // namespace

// Doubles from 4, as a .NET list does when items are added one by one: 0 gives 0, 3 gives 4, 5
// gives 8 and 300 gives 512.
std::int32_t listCapacityFor(std::size_t count) {
    if (count == 0) return 0;
    std::size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return static_cast<std::int32_t>(capacity);
}

void encodeMapList(const MapList& maps, std::vector<std::uint8_t>& out) {
    engine::nrbf::writeGraph(levelGraph(maps), out);
}

std::vector<std::uint8_t> encodeMapList(const MapList& maps) {
    std::vector<std::uint8_t> out;
    // An estimate that saves regrowth, not a limit: 300 levels reserve 27,128 bytes, and the
    // vector can still grow.
    out.reserve(128 + 90 * maps.size());
    encodeMapList(maps, out);
    return out;
}

MapListDecode decodeMapList(std::span<const std::uint8_t> bytes) {
    engine::nrbf::ReadOptions options;
    options.memberTypeOf = knownMemberType;
    engine::nrbf::ReadResult parsed = engine::nrbf::readGraph(bytes, options);
    MapListDecode result;
    if (!parsed.ok()) {
        result.error = parsed.error;
        return result;
    }
    result.error = LevelGraphReader(parsed.graph).read(result.maps);
    // Drops the levels read before the failing one, so the caller gets either the whole list or an
    // empty one with an error.
    if (!result.ok()) result.maps.clear();
    return result;
}

}  // namespace glimmer
