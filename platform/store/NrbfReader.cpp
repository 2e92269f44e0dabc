/*
 * Decodes a byte stream in one forward pass into a Graph, or into a damaged status that says what
 * was wrong and where. A single cursor moves through the bytes: run() takes the header, then
 * dispatches top-level records until MessageEnd, and valueRecord() recurses into objectRecord()
 * for objects written inline. An object's id is claimed before its contents are read and the
 * object is stored afterwards, so inner objects enter the graph ahead of the one that holds them.
 * Libraries and class layouts must precede their use, while object references may point forward
 * and are checked at the end.
 */
#include "platform/store/NrbfReader.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace engine::nrbf {
namespace {

// Thrown by StreamReader::fail() and caught in readGraph(), which keeps the exception inside this
// translation unit. The message already contains the byte offset.
struct ParseError {
    std::string message;
};

enum Record : std::uint8_t {
    kHeader = 0x00,
    kClassWithId = 0x01,
    kSystemClassWithMembers = 0x02,
    kClassWithMembers = 0x03,
    kSystemClassWithMembersAndTypes = 0x04,
    kClassWithMembersAndTypes = 0x05,
    kBinaryObjectString = 0x06,
    kBinaryArray = 0x07,
    kMemberPrimitiveTyped = 0x08,
    kMemberReference = 0x09,
    kObjectNull = 0x0A,
    kMessageEnd = 0x0B,
    kBinaryLibrary = 0x0C,
    kObjectNullMultiple256 = 0x0D,
    kObjectNullMultiple = 0x0E,
    kArraySinglePrimitive = 0x0F,
    kArraySingleObject = 0x10,
    kArraySingleString = 0x11,
};

// The gap from 0x08 to 0x0E holds typed primitives, references, nulls, MessageEnd and libraries,
// none of which introduces an object. Both callers of objectRecord() test with this first, because
// objectRecord() treats whatever it does not recognise as a class.
bool isObjectRecord(std::uint8_t type) {
    return (type >= kClassWithId && type <= kBinaryArray) ||
           (type >= kArraySinglePrimitive && type <= kArraySingleString);
}

// Bytes one value of a fixed-width primitive takes; 1 for the variable ones (their least).
std::size_t leastWidth(PrimitiveType p) {
    // primitive() uses the result as the exact width, having dealt with Decimal and Char
    // beforehand, while elements() uses it as the least an element can cost. A wider type left to
    // the default would be read short and shift everything after it.
    switch (p) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 1;
    }
}

class StreamReader {
public:
    StreamReader(std::span<const std::uint8_t> bytes, const ReadOptions& options, Graph& graph)
        : data_(bytes), options_(options), graph_(graph) {}

    void run() {
        if (data_.empty()) fail("the stream is empty");
        if (data_[0] != kHeader) fail("not a serialized object stream (first byte " + hex(data_[0]) + ")");
        header();
        for (;;) {
            if (pos_ >= data_.size()) fail("the stream ends before its MessageEnd record");
            recordStart_ = pos_;
            const std::uint8_t type = byte();
            if (type == kMessageEnd) break;
            if (type == kBinaryLibrary) {
                library();
            } else if (isObjectRecord(type)) {
                // Top-level objects are depth 0; valueRecord() adds one for each object written
                // inside another.
                objectRecord(type, 0);
            } else if (type > kArraySingleString) {
                fail("unknown record type " + hex(type));
            } else {
                // References, nulls and typed primitives only have meaning as a value inside an
                // object. A second header record also ends up here.
                fail("record type " + hex(type) + " cannot stand at the top level");
            }
        }
        if (pos_ != data_.size()) {
            recordStart_ = pos_;
            fail(std::to_string(data_.size() - pos_) + " bytes follow the MessageEnd record");
        }
        checkReferences();
    }

private:
    // Reports recordStart_ instead of pos_, so the offset is where the current record begins, not
    // where decoding stopped inside it.
    [[noreturn]] void fail(const std::string& what) const {
        throw ParseError{"at byte " + std::to_string(recordStart_) + ": " + what};
    }
    static std::string hex(unsigned v) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%02X", v);
        return text;
    }
    // The subtraction is unsigned, so pos_ must never pass the end; each advance of the cursor
    // follows a length check.
    std::size_t left() const { return data_.size() - pos_; }
    void need(std::size_t n, const char* what) {
        // Comparing with left() avoids computing pos_ + n, a sum that could wrap for a large n.
        if (n > left()) fail(std::string("the stream ends inside ") + what);
    }
    std::uint8_t byte() {
        need(1, "a record");
        return data_[pos_++];
    }
    // Builds the number from little-endian bytes whatever the host's byte order: 2C 01 with width
    // 2 gives 0x012C, or 300. The width may be at most 8, the size of the result.
    std::uint64_t raw(std::size_t width) {
        need(width, "a value");
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < width; ++i) v |= std::uint64_t(data_[pos_ + i]) << (8 * i);
        pos_ += width;
        return v;
    }
    std::int32_t int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(raw(4))); }
    // A count that must be non-negative and, as each counted item costs at least `each` bytes, fit in
    // what is left of the stream.
    std::size_t count(const char* what, std::size_t each = 1) {
        const std::int32_t n = int32();
        if (n < 0) fail(std::string("negative ") + what + " " + std::to_string(n));
        // Dividing keeps the test free of overflow. With 10 bytes left and items of at least 4
        // bytes, 10 / 4 is 2, so a count of 2 passes and 3 is refused.
        if (static_cast<std::size_t>(n) > left() / each) {
            fail(std::string(what) + " " + std::to_string(n) + " does not fit in the " +
                 std::to_string(left()) + " bytes left");
        }
        return static_cast<std::size_t>(n);
    }
    std::string string() {
        // The length prefix holds seven bits per byte, lowest group first, and a set top bit means
        // another byte follows. AC 02 gives 0x2C + (2 << 7) = 300.
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            if (i == 5) fail("a string length prefix longer than 5 bytes");
            const std::uint8_t b = byte();
            length |= std::uint32_t(b & 0x7F) << (7 * i);
            if (i == 4 && (b & 0x70)) fail("a string length beyond 2^31");
            if (!(b & 0x80)) break;
        }
        if (length > left()) fail("a string of " + std::to_string(length) + " bytes runs past the end");
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    void header() {
        // run() has already checked this first byte, so it is only stepped over. The root id is
        // merely recorded, since the object it names is still to come.
        recordStart_ = pos_++;
        graph_.rootId = int32();
        int32();  // header id: unused by the runtime too
        const std::int32_t major = int32();
        int32();  // minor version
        if (major > 1) fail("format version " + std::to_string(major) + " is newer than 1");
    }

    void library() {
        const std::int32_t id = int32();
        std::string name = string();
        // Library ids have a table of their own, so a duplicate is looked for among libraries and
        // not among object ids.
        if (!libraries_.emplace(id, std::move(name)).second)
            fail("library id " + std::to_string(id) + " defined twice");
    }
    // Layouts and member types keep the library's name instead of its id, so the id has to be
    // resolvable at once; no later pass fills it in.
    const std::string& libraryName(std::int32_t id) {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) fail("library id " + std::to_string(id) + " used before it is defined");
        return it->second;
    }

    // An id is taken once its record starts; records nested inside it are read before it is stored.
    void defineId(std::int32_t id) {
        // The graph does not yet know the records that enclose this one, so without openIds_ an
        // inner object could take the id of the object around it. The list holds one id per
        // nesting level, which keeps the linear search short.
        const bool open = std::find(openIds_.begin(), openIds_.end(), id) != openIds_.end();
        if (open || graph_.contains(id)) fail("object id " + std::to_string(id) + " defined twice");
        openIds_.push_back(id);
    }
    // Needs an earlier defineId() for the same id, as the erase relies on finding it. The id is
    // returned so that valueRecord() can wrap it in a reference.
    std::int32_t store(Object&& o) {
        openIds_.erase(std::find(openIds_.begin(), openIds_.end(), o.id));
        return graph_.add(std::move(o)).id;
    }

    PrimitiveType primitiveType() {
        const std::uint8_t code = byte();
        if (!isValuePrimitive(code)) fail("invalid primitive type " + hex(code));
        return static_cast<PrimitiveType>(code);
    }

    MemberType typeInfo(std::uint8_t binary) {
        MemberType t;
        // Callers have already refused codes above PrimitiveArray. Each case must consume exactly
        // the extra information its type has, or the following fields would be read from the wrong
        // place.
        t.binary = static_cast<BinaryType>(binary);
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = primitiveType();
                break;
            case BinaryType::SystemClass:
                t.className = string();
                break;
            case BinaryType::Class:
                t.className = string();
                t.library = libraryName(int32());
                break;
            default:
                break;
        }
        return t;
    }

    Value primitive(PrimitiveType p) {
        Value v{Value::Kind::Primitive, p, 0};
        if (p == PrimitiveType::Decimal) {
            // The index is taken just before the text is appended, so bits points at the new entry
            // in texts.
            v.bits = graph_.texts.size();
            graph_.texts.push_back(string());
        } else if (p == PrimitiveType::Char) {
            need(1, "a character");
            const std::uint8_t lead = data_[pos_];
            // The width follows from the UTF-8 lead byte: 0x41 takes 1 byte, 0xC3 takes 2, 0xE2
            // takes 3 and 0xF0 takes 4. Only the lead byte is known to be present so far, hence
            // the second need().
            const std::size_t width = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            need(width, "a character");
            v.bits = graph_.texts.size();
            graph_.texts.emplace_back(reinterpret_cast<const char*>(data_.data() + pos_), width);
            pos_ += width;
        } else {
            v.bits = raw(leastWidth(p));
        }
        return v;
    }

    // One value written as a record of its own. Null runs are taken only where `nullRun` is given.
    Value valueRecord(int depth, std::size_t* nullRun) {
        // Only a library definition goes round again. It may stand in front of the value that
        // needs it, and it neither counts as a value nor adds to the depth.
        for (;;) {
            recordStart_ = pos_;
            const std::uint8_t type = byte();
            switch (type) {
                case kBinaryLibrary:
                    library();
                    continue;
                case kMemberReference:
                    return Value::reference(int32());
                case kObjectNull:
                    return Value::null();
                case kMemberPrimitiveTyped:
                    return primitive(primitiveType());
                case kObjectNullMultiple256:
                case kObjectNullMultiple: {
                    // A class member is filled by exactly one record, so members() passes no
                    // nullRun; elements() does, because one record may fill many slots there.
                    if (!nullRun) fail("a run of nulls where one value belongs");
                    const std::int32_t n = type == kObjectNullMultiple256 ? byte() : int32();
                    if (n < 0) fail("negative null run " + std::to_string(n));
                    *nullRun = static_cast<std::size_t>(n);
                    return Value::null();
                }
                default:
                    if (type > kArraySingleString) fail("unknown record type " + hex(type));
                    if (!isObjectRecord(type)) fail("expected a value but found record type " + hex(type));
                    // Bounds the recursion through objectRecord() and thus the call stack. With a
                    // limit of 64, an object at depth 64 is still read and one at depth 65 is
                    // refused.
                    if (depth + 1 > options_.maxDepth)
                        fail("objects nested deeper than " + std::to_string(options_.maxDepth));
                    return Value::reference(objectRecord(type, depth + 1));
            }
        }
    }

    // A member declared primitive is stored as bare bytes with no record type in front, so its
    // layout type decides how many bytes to take. Other members are records of their own, and what
    // they hold is not compared with the declared type.
    void members(const ClassLayout& layout, Object& o, int depth) {
        o.values.reserve(layout.memberTypes.size());
        for (const MemberType& t : layout.memberTypes) {
            o.values.push_back(t.binary == BinaryType::Primitive ? primitive(t.primitive)
                                                                 : valueRecord(depth, nullptr));
        }
    }

    std::int32_t classRecord(std::uint8_t type, int depth) {
        Object o;
        o.kind = Object::Kind::Class;
        o.id = int32();
        defineId(o.id);
        if (type == kClassWithId) {
            const std::int32_t metadata = int32();
            // Only records that bring a full layout are entered in layoutOf_, so a ClassWithId
            // cannot name an object that was itself a ClassWithId.
            const auto it = layoutOf_.find(metadata);
            if (it == layoutOf_.end()) {
                fail("ClassWithId refers to " + std::to_string(metadata) +
                     ", which is not an earlier class record");
            }
            o.info = it->second;
        } else {
            ClassLayout layout;
            layout.name = string();
            // Each member name costs at least its one-byte length prefix, so the default cost of 1
            // is a valid bound before the reserve.
            const std::size_t n = count("member count");
            layout.memberNames.reserve(n);
            for (std::size_t i = 0; i < n; ++i) layout.memberNames.push_back(string());
            const bool typed = type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes;
            if (typed) {
                need(n, "member types");
                // All the type codes come first, then the extra information for each in the same
                // order. For an Int32 and a string member the bytes are 00 01 08: two codes, then
                // the primitive type of the first, and nothing more for the second.
                std::vector<std::uint8_t> binaries(data_.begin() + pos_, data_.begin() + pos_ + n);
                pos_ += n;
                for (std::uint8_t b : binaries) {
                    if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                        fail("invalid member type " + hex(b));
                    layout.memberTypes.push_back(typeInfo(b));
                }
            }
            if (type == kClassWithMembers || type == kClassWithMembersAndTypes)
                layout.library = libraryName(int32());
            if (!typed) untypedMembers(layout);
            o.info = static_cast<int>(graph_.layouts.size());
            // Registered before the members are read, so an object nested in them can already
            // share this layout through ClassWithId.
            layoutOf_.emplace(o.id, o.info);
            graph_.layouts.push_back(std::move(layout));
        }
        members(graph_.layouts[o.info], o, depth);
        return store(std::move(o));
    }

    // Types have to be settled before any value is read: a primitive member has no tag, so without
    // its type its length in the stream would be unknown.
    void untypedMembers(ClassLayout& layout) {
        for (const std::string& member : layout.memberNames) {
            std::optional<MemberType> t;
            if (options_.memberTypeOf) t = options_.memberTypeOf(layout.name, member);
            if (!t)
                fail("class " + layout.name + " is written without member types and its member " + member +
                     " is unknown");
            layout.memberTypes.push_back(*t);
        }
    }

    void elements(Object& o, const MemberType& t, std::size_t total, int depth) {
        if (total > options_.maxArrayLength)
            fail("array of " + std::to_string(total) + " elements is too long");
        if (t.binary == BinaryType::Primitive) {
            // Checked before the reserve, so a length that the stream cannot back allocates
            // nothing. With 79 bytes left, 79 / 8 allows 9 doubles, and an array of 10 is refused.
            if (total > left() / leastWidth(t.primitive)) fail("array elements run past the end");
            o.values.reserve(total);
            for (std::size_t i = 0; i < total; ++i) o.values.push_back(primitive(t.primitive));
            return;
        }
        // Null runs may make the array longer than the bytes left, so the reserve covers only what
        // single records could fill; the vector grows later if runs need more.
        o.values.reserve(std::min(total, left()));
        while (o.values.size() < total) {
            // Starts at 1 because valueRecord() changes it only for a null run, so a plain null
            // still fills one slot. A run of 0 fills none, and the loop goes on to the next
            // record.
            std::size_t run = 1;
            const Value v = valueRecord(depth, &run);
            if (!v.isNull() || run == 1) {
                o.values.push_back(v);
                continue;
            }
            // The size never exceeds total inside the loop, so the subtraction cannot wrap.
            if (run > total - o.values.size())
                fail("a run of " + std::to_string(run) + " nulls overruns the array");
            // Counted over the whole stream, since many arrays below the length limit could
            // together still demand a lot of memory. Single nulls are left out because each costs
            // a byte of input.
            nullSlots_ += run;
            if (nullSlots_ > options_.maxNullSlots) fail("too many null slots in the stream");
            o.values.insert(o.values.end(), run, Value::null());
        }
    }

    std::int32_t arrayRecord(std::uint8_t type, int depth) {
        Object o;
        o.kind = Object::Kind::Array;
        o.id = int32();
        defineId(o.id);
        std::size_t total = 0;
        ArrayShape shape;
        if (type == kBinaryArray) {
            const std::uint8_t kind = byte();
            if (kind > 5) fail("invalid array kind " + std::to_string(kind));
            const std::size_t rank = count("array rank", 4);
            // Only kinds 2 and 5 leave remainder 2 when divided by 3, and they alone may have more
            // than one dimension. Kinds from 3 upwards also carry lower bounds.
            if (rank == 0 || (rank != 1 && kind % 3 != 2)) {
                fail("array of kind " + std::to_string(kind) + " with rank " + std::to_string(rank));
            }
            total = 1;
            for (std::size_t i = 0; i < rank; ++i) {
                const std::int32_t n = int32();
                if (n < 0) fail("negative array length " + std::to_string(n));
                shape.lengths.push_back(n);
                // Clamping to one above the limit after each step stops the product from
                // overflowing yet still lets elements() refuse it. At the default limit, 1000000
                // by 1000000 becomes 1048577, which is too long, while a later dimension of 0
                // still brings the total back to 0.
                total =
                    std::min<std::size_t>(total * static_cast<std::size_t>(n), options_.maxArrayLength + 1);
            }
            if (kind >= 3) {
                for (std::size_t i = 0; i < rank; ++i) shape.lowerBounds.push_back(int32());
            }
            const std::uint8_t binary = byte();
            if (binary > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                fail("invalid element type " + hex(binary));
            shape.elementType = typeInfo(binary);
        } else {
            // Not held to the bytes left: a run of nulls fills any length in a few bytes. elements()
            // caps it instead, and holds primitive arrays to the bytes left.
            const std::int32_t n = int32();
            if (n < 0) fail("negative array length " + std::to_string(n));
            total = static_cast<std::size_t>(n);
            shape.lengths = {static_cast<std::int32_t>(total)};
            if (type == kArraySinglePrimitive) {
                // Primitive arrays get no ArrayShape, so info stays -1; their length is the number
                // of values. A BinaryArray with primitive elements stays an Array and does have a
                // shape.
                o.kind = Object::Kind::PrimitiveArray;
                o.primitive = primitiveType();
                elements(o, MemberType::ofPrimitive(o.primitive), total, depth);
                return store(std::move(o));
            }
            shape.elementType.binary = type == kArraySingleObject ? BinaryType::Object : BinaryType::String;
        }
        elements(o, shape.elementType, total, depth);
        // The index is taken only after the elements are read, because arrays nested in them
        // append their own shapes first.
        o.info = static_cast<int>(graph_.arrays.size());
        graph_.arrays.push_back(std::move(shape));
        return store(std::move(o));
    }

    std::int32_t objectRecord(std::uint8_t type, int depth) {
        if (type == kBinaryObjectString) {
            Object o;
            o.kind = Object::Kind::String;
            o.id = int32();
            defineId(o.id);
            o.info = static_cast<int>(graph_.texts.size());
            graph_.texts.push_back(string());
            return store(std::move(o));
        }
        // With strings handled above, these two tests pick out the array records, and the
        // remaining object records are classes.
        if (type == kBinaryArray || type >= kArraySinglePrimitive) return arrayRecord(type, depth);
        return classRecord(type, depth);
    }

    // Runs after the whole stream is read because a reference may come before the object it names.
    // Setting recordStart_ to the end makes these failures report the stream's length as their
    // offset.
    void checkReferences() {
        recordStart_ = data_.size();
        if (!graph_.contains(graph_.rootId))
            fail("the root object " + std::to_string(graph_.rootId) + " is missing");
        for (const Object& o : graph_.objects) {
            for (const Value& v : o.values) {
                if (v.kind == Value::Kind::Reference && !graph_.contains(v.referenceId())) {
                    fail("object " + std::to_string(o.id) + " refers to undefined object " +
                         std::to_string(v.referenceId()));
                }
            }
        }
    }

    std::span<const std::uint8_t> data_;
    const ReadOptions& options_;
    Graph& graph_;
    std::size_t pos_ = 0;
    // Moves on with each value record, so an error found in an outer object after a nested one
    // names the most recent record.
    std::size_t recordStart_ = 0;
    std::size_t nullSlots_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::vector<std::int32_t> openIds_;               // ids of the records being read, outermost first
    std::unordered_map<std::int32_t, int> layoutOf_;  // id of a class record -> its layout
};

}  // namespace

// On failure the partly filled graph is dropped and only the message is returned.
ReadResult readGraph(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    Graph graph;
    try {
        // Only an estimate to save reallocations: 1600 bytes reserve room for 100 objects, and the
        // cap of 65536 keeps a large input from reserving in proportion to its size.
        graph.reserve(std::min<std::size_t>(bytes.size() / 16, 1u << 16));
        StreamReader(bytes, options, graph).run();
    } catch (const ParseError& error) {
        return Status::damaged(error.message);
    }
    return graph;
}

}  // namespace engine::nrbf
