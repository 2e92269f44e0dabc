/*
 * Serializes a graph by walking it from the root and appending records to a byte buffer. Writing
 * an object asks idOf() for the id of each object it refers to, which queues unseen ones, so run()
 * works through the graph breadth first and objects the root cannot reach are not written. Strings
 * are the exception: they are written inline where they are first referred to. Objects and
 * libraries draw ids from one counter, so the order of calls to idOf() and library() fixes the
 * numbers in the stream.
 */
#include "platform/store/NrbfWriter.h"

#include <cassert>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace engine::nrbf {
namespace {

enum Record : std::uint8_t {
    kHeader = 0x00,
    kClassWithId = 0x01,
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

class StreamWriter {
public:
    StreamWriter(const Graph& graph, std::vector<std::uint8_t>& out) : graph_(graph), out_(out) {
        ids_.reserve(4 * graph.objects.size());
        queue_.reserve(graph.objects.size());
    }

    void run() {
        header();
        const Object* root = graph_.find(graph_.rootId);
        assert(root && "the root id names no object");
        idOf(root->id);  // id 1, as the header says; queued first unless it is a string
        // idOf() never queues a string, so without this call a string root would be missing from
        // the stream.
        if (root->kind == Object::Kind::String) object(*root);
        // Loops by index because object() appends to queue_, which could invalidate iterators. The
        // objects themselves live in the graph, so growth of the queue does not move them.
        for (std::size_t next = 0; next < queue_.size(); ++next) object(*queue_[next]);
        byte(kMessageEnd);
    }

private:
    void byte(std::uint8_t b) { out_.push_back(b); }
    // Writes the lowest `width` bytes, at most 8, in little-endian order: 300 with width 4 becomes
    // 2C 01 00 00.
    void raw(std::uint64_t bits, std::size_t width) {
        std::uint8_t little[8];
        for (std::size_t i = 0; i < 8; ++i) little[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        out_.insert(out_.end(), little, little + width);
    }
    void int32(std::int32_t v) { raw(static_cast<std::uint32_t>(v), 4); }
    void string(std::string_view s) {
        std::uint32_t length = static_cast<std::uint32_t>(s.size());
        // Seven bits go out per byte, lowest first, with the top bit set while more follow: 300
        // becomes AC 02. The do-while makes an empty string still write its single 00 byte.
        do {
            const std::uint8_t group = length & 0x7F;
            length >>= 7;
            byte(length ? group | 0x80 : group);
        } while (length);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    void header() {
        byte(kHeader);
        // Can be a constant because run() numbers the root before anything else and the counter
        // starts at 1.
        int32(1);   // root id
        int32(-1);  // header id
        int32(1);   // major version
        int32(0);   // minor version
    }

    // Stream id of the object with handle `handle`, queued for writing the first time it is asked for.
    std::int32_t idOf(std::int32_t handle) {
        // find() gives -1 for an unknown handle and stream ids start at 1, so the sign tells the
        // two apart. This check also keeps an object from being queued twice when the graph has
        // cycles or shared objects.
        if (const std::int32_t known = ids_.find(handle); known >= 0) return known;
        const std::int32_t id = nextId_++;
        ids_.insert(handle, id);
        const Object* target = graph_.find(handle);
        assert(target && "reference to an object that is not in the graph");
        if (target->kind != Object::Kind::String) queue_.push_back(target);
        return id;
    }

    // Emits the library record on first use, so it must be called before the record that needs the
    // library is begun; called later, it would land in the middle of that record.
    std::int32_t library(const std::string& name) {
        auto [it, fresh] = libraries_.try_emplace(name, 0);
        if (fresh) {
            it->second = nextId_++;
            byte(kBinaryLibrary);
            int32(it->second);
            string(name);
        }
        return it->second;
    }

    void typeInfo(const MemberType& type) {
        switch (type.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                byte(static_cast<std::uint8_t>(type.primitive));
                break;
            case BinaryType::SystemClass:
                string(type.className);
                break;
            case BinaryType::Class:
                string(type.className);
                // at() expects the library to have been written already, which classObject() and
                // arrayObject() see to before they start their record.
                int32(libraries_.at(type.library));
                break;
            default:
                break;
        }
    }

    void primitive(const Value& v, PrimitiveType type) {
        assert(v.kind == Value::Kind::Primitive && v.primitive == type && "value does not fit its type");
        switch (type) {
            case PrimitiveType::Boolean:
                // Any non-zero value is written as 1, so a boolean read as 7 does not keep its
                // byte.
                byte(v.bits ? 1 : 0);
                break;
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                raw(v.bits, 1);
                break;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                raw(v.bits, 2);
                break;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single:
                raw(v.bits, 4);
                break;
            case PrimitiveType::Char: {
                // The character's bytes go out with no length prefix, unlike Decimal; a reader
                // finds the length from the first byte.
                const std::string& text = graph_.texts.at(static_cast<std::size_t>(v.bits));
                out_.insert(out_.end(), text.begin(), text.end());
                break;
            }
            case PrimitiveType::Decimal:
                string(graph_.texts.at(static_cast<std::size_t>(v.bits)));
                break;
            // Covers the eight-byte types: Double, Int64, UInt64, TimeSpan and DateTime.
            default:
                raw(v.bits, 8);
                break;
        }
    }

    // A value that is a record of its own: null, an inline string, a primitive in an object slot, or a
    // reference.
    void valueRecord(const Value& v) {
        if (v.kind == Value::Kind::Null) return byte(kObjectNull);
        if (v.kind == Value::Kind::Primitive) {
            byte(kMemberPrimitiveTyped);
            byte(static_cast<std::uint8_t>(v.primitive));
            return primitive(v, v.primitive);
        }
        // Has to be asked before idOf(), which registers the handle and would make every target
        // look already seen.
        const bool firstSight = ids_.find(v.referenceId()) < 0;
        const std::int32_t id = idOf(v.referenceId());
        const Object* target = graph_.find(v.referenceId());
        // A string's text appears only here, at its first use; later uses become references to the
        // same id. Other objects are always written as a reference, and their own record follows
        // when the queue reaches them.
        if (firstSight && target->kind == Object::Kind::String) {
            byte(kBinaryObjectString);
            int32(id);
            return string(graph_.texts.at(target->info));
        }
        byte(kMemberReference);
        int32(id);
    }

    // Picks the shortest form: one null takes 1 byte, 255 take 2 (0D FF), and 256 or more take 5.
    // The count must not be zero, which elements() ensures by starting a run only at a null.
    void nullRun(std::size_t count) {
        if (count == 1) {
            byte(kObjectNull);
        } else if (count < 256) {
            byte(kObjectNullMultiple256);
            byte(static_cast<std::uint8_t>(count));
        } else {
            byte(kObjectNullMultiple);
            int32(static_cast<std::int32_t>(count));
        }
    }

    // For arrays whose elements are records. Class members do not come through here, because each
    // of them needs a record of its own, even for consecutive nulls.
    void elements(const std::vector<Value>& values) {
        for (std::size_t i = 0; i < values.size();) {
            if (!values[i].isNull()) {
                valueRecord(values[i++]);
                continue;
            }
            std::size_t run = 0;
            while (i < values.size() && values[i].isNull()) ++i, ++run;
            nullRun(run);
        }
    }

    void classObject(const Object& o) {
        const ClassLayout& layout = graph_.layouts.at(o.info);
        assert(o.values.size() == layout.memberNames.size());
        const std::int32_t id = ids_.find(o.id);
        // Layouts are matched by index, not by content: the first object of a layout spells it
        // out, and later ones point to that object's id. Two equal layouts at different indices
        // are each written in full.
        if (auto known = layoutIds_.find(o.info); known != layoutIds_.end()) {
            byte(kClassWithId);
            int32(id);
            int32(known->second);
        } else {
            // The libraries go first, and the class's own before those of its members. For a root
            // class in a library with a string member, the root is 1, the library 2 and the string
            // 3.
            if (!layout.library.empty()) library(layout.library);
            for (const MemberType& t : layout.memberTypes) {
                if (t.binary == BinaryType::Class) library(t.library);
            }
            layoutIds_.emplace(o.info, id);
            byte(layout.library.empty() ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes);
            int32(id);
            string(layout.name);
            int32(static_cast<std::int32_t>(layout.memberNames.size()));
            for (const std::string& name : layout.memberNames) string(name);
            // All type codes precede all the extra information, so these two loops cannot be
            // merged.
            for (const MemberType& t : layout.memberTypes) byte(static_cast<std::uint8_t>(t.binary));
            for (const MemberType& t : layout.memberTypes) typeInfo(t);
            if (!layout.library.empty()) int32(libraries_.at(layout.library));
        }
        for (std::size_t i = 0; i < o.values.size(); ++i) {
            const MemberType& t = layout.memberTypes[i];
            // Primitive members are written bare, since the layout already gives their type; a
            // record byte here would be taken for part of the value.
            if (t.binary == BinaryType::Primitive) {
                primitive(o.values[i], t.primitive);
            } else {
                valueRecord(o.values[i]);
            }
        }
    }

    void arrayObject(const Object& o) {
        const std::int32_t id = ids_.find(o.id);
        const ArrayShape& shape = graph_.arrays.at(o.info);
        const MemberType& t = shape.elementType;
        // The compact records have room for one length and no lower bounds, so other shapes, and
        // other element types, need a BinaryArray.
        const bool single = shape.lengths.size() == 1 && shape.lowerBounds.empty();
        if (single && (t.binary == BinaryType::Object || t.binary == BinaryType::String)) {
            byte(t.binary == BinaryType::Object ? kArraySingleObject : kArraySingleString);
            int32(id);
            int32(shape.lengths[0]);
        } else {
            if (t.binary == BinaryType::Class) library(t.library);
            byte(kBinaryArray);
            int32(id);
            // Lower bounds add 3 to the kind: lengths {3, 4} without bounds give 2, and lengths
            // {5} with bounds {1} give 3.
            byte(shape.lowerBounds.empty() ? (single ? 0 : 2) : (single ? 3 : 5));
            int32(static_cast<std::int32_t>(shape.lengths.size()));
            for (std::int32_t n : shape.lengths) int32(n);
            for (std::int32_t b : shape.lowerBounds) int32(b);
            byte(static_cast<std::uint8_t>(t.binary));
            typeInfo(t);
        }
        // The lengths were taken from the shape but the elements come from o.values, so their
        // number must match the product of the lengths for the stream to read back.
        if (t.binary == BinaryType::Primitive) {
            for (const Value& v : o.values) primitive(v, t.primitive);
        } else {
            elements(o.values);
        }
    }

    void object(const Object& o) {
        switch (o.kind) {
            case Object::Kind::Class:
                return classObject(o);
            case Object::Kind::Array:
                return arrayObject(o);
            case Object::Kind::PrimitiveArray:
                byte(kArraySinglePrimitive);
                int32(ids_.find(o.id));
                int32(static_cast<std::int32_t>(o.values.size()));
                byte(static_cast<std::uint8_t>(o.primitive));
                for (const Value& v : o.values) primitive(v, o.primitive);
                return;
            case Object::Kind::String:  // only a string root gets here
                byte(kBinaryObjectString);
                int32(ids_.find(o.id));
                return string(graph_.texts.at(o.info));
        }
    }

    const Graph& graph_;
    std::vector<std::uint8_t>& out_;
    // Shared by objects and libraries, so no number is used for both.
    std::int32_t nextId_ = 1;
    IdTable ids_;                                              // object handle -> stream id
    std::unordered_map<std::string, std::int32_t> libraries_;  // library name -> stream id
    std::unordered_map<int, std::int32_t> layoutIds_;          // layout index -> id of its first object
    std::vector<const Object*> queue_;  // breadth-first order; grows while it is walked
};

}  // namespace

// Appends to `out` and leaves what it already holds in place.
void writeGraph(const Graph& graph, std::vector<std::uint8_t>& out) {
    StreamWriter(graph, out).run();
}

std::vector<std::uint8_t> writeGraph(const Graph& graph) {
    std::vector<std::uint8_t> out;
    writeGraph(graph, out);
    return out;
}

}  // namespace engine::nrbf
