#pragma once
// An object graph in MS-NRBF, the binary format of the .NET BinaryFormatter, as our serializer sees it:
// class objects (a shared layout of named, typed members plus one value per member), arrays of values,
// primitive arrays and strings, linked by object ids. NrbfWriter turns a graph into the exact stream the
// runtime writes; NrbfReader turns a stream back into a graph, refusing anything malformed. What a graph
// means (which classes, which members) is for the caller to map.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

/// Kind of a member or array element as the format names it (BinaryTypeEnumeration).
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// Primitive types (PrimitiveTypeEnumeration). 4 is unused; Null (17) and String (18) are never the
/// type of a primitive value.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    String = 18,
};

/// Whether `code` names a primitive type that a member value or primitive array can hold.
bool isValuePrimitive(std::uint8_t code);

/// The type of one member or of the elements of an array, with the format's extra information.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray only
    std::string className;                           // SystemClass and Class only
    std::string library;                             // Class only: the library's full name

    static MemberType ofPrimitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static MemberType ofPrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
    static MemberType ofObject() { return {}; }
    static MemberType ofClass(std::string name, std::string lib) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(lib)};
    }
    bool operator==(const MemberType&) const = default;
};

/// One member value or array element: null, a primitive (raw little-endian bits), or a reference.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::uint64_t bits =
        0;  // Primitive: the raw value; Reference: the object id; Decimal/Char: see Graph::texts

    static Value null() { return {}; }
    static Value reference(std::int32_t id) {
        return {Kind::Reference, PrimitiveType::Int32, std::uint32_t(id)};
    }
    static Value int32(std::int32_t v) { return {Kind::Primitive, PrimitiveType::Int32, std::uint32_t(v)}; }
    static Value single(float v) {
        return {Kind::Primitive, PrimitiveType::Single, std::bit_cast<std::uint32_t>(v)};
    }
    static Value boolean(bool v) { return {Kind::Primitive, PrimitiveType::Boolean, v ? 1u : 0u}; }

    bool isNull() const { return kind == Kind::Null; }
    bool isPrimitive(PrimitiveType p) const { return kind == Kind::Primitive && primitive == p; }
    std::int32_t referenceId() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    std::int32_t asInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    float asSingle() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
    bool asBoolean() const { return bits != 0; }  // the runtime takes any non-zero byte as true
};

/// Names and types of a class's members, shared by every object of that class.
struct ClassLayout {
    std::string name;
    std::string library;  // full library name; empty for a class of the system library
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // one per member name

    /// Index of the member named `member`, or -1.
    int find(std::string_view member) const;
};

/// Shape of an Array object: what its elements are and its dimensions.
struct ArrayShape {
    MemberType elementType;                 // Object for object[], String for string[]
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // empty unless the array has lower bounds
};

/// One object of the stream. Kept small: what only some kinds need lives in the Graph's side tables.
struct Object {
    enum class Kind : std::uint8_t { Class, Array, PrimitiveArray, String };
    Kind kind = Kind::Class;
    PrimitiveType primitive = PrimitiveType::Int32;  // PrimitiveArray: element type
    std::int32_t id = 0;
    int info = -1;  // Class: index into Graph::layouts; Array: Graph::arrays; String: Graph::texts
    std::vector<Value> values;  // Class: one per member; arrays: the elements in order (all dimensions)
};

/// Map from object ids to numbers: a plain table for the small non-negative ids that writers use, a hash
/// map for the rest, so a hostile id cannot make the table large.
class IdTable {
public:
    /// Keys from 0 up to `denseKeys` - 1 use the plain table.
    void reserve(std::size_t denseKeys) { denseLimit_ = std::max(denseLimit_, denseKeys); }
    /// Stores `value` for `key` unless the key is present; returns whether it was stored.
    bool insert(std::int32_t key, std::int32_t value);
    /// The value for `key`, or -1.
    std::int32_t find(std::int32_t key) const;

private:
    std::size_t denseLimit_ = 1024;
    std::vector<std::int32_t> dense_;  // value + 1; 0 for none
    std::unordered_map<std::int32_t, std::int32_t> sparse_;
};

/// A whole stream's objects. Ids are the stream's own when read; when writing they are handles of the
/// caller's choice that the writer renumbers in the runtime's order.
struct Graph {
    std::int32_t rootId = 0;
    std::vector<ClassLayout> layouts;
    std::vector<ArrayShape> arrays;
    std::vector<Object> objects;
    std::vector<std::string>
        texts;  // String objects, Decimal and Char primitives (by Object::info, Value::bits)

    /// Appends an object and indexes it; the id must not be in use. Returns the stored object.
    Object& add(Object object);
    /// The object with `id`, or null when there is none.
    const Object* find(std::int32_t id) const;
    /// Room for `count` objects without reallocating.
    void reserve(std::size_t count) {
        objects.reserve(count);
        index_.reserve(4 * count);
    }
    /// Whether an object with `id` exists.
    bool contains(std::int32_t id) const { return index_.find(id) >= 0; }

private:
    IdTable index_;  // id -> position in objects
};

/// Simple name of a library or assembly-qualified name: the part before the first comma, trimmed.
std::string_view simpleName(std::string_view fullName);

}  // namespace engine::nrbf
