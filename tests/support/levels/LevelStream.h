#pragma once
// Hand-built level-list streams, laid out record by record as the runtime writes a List<Map>: the
// three-record example stream and variants that other writers produce. Independent of our writer, so
// tests can hold the writer and the reader to it.
#include <string>
#include <vector>

#include "support/ByteBuilder.h"

namespace testsupport {

inline const std::string kFullLibrary =
    "GlimmerdropData, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct LevelStreamShape {
    int records = 3;
    int capacity = 4;
    std::string library = kFullLibrary;          // name in the BinaryLibrary record
    std::vector<std::uint8_t> nullRun = {0x0A};  // the record(s) for the capacity - records spare slots
    bool itemsAsObjectArray = false;             // ArraySingleObject (0x10) instead of a BinaryArray of Map
    bool inlineFruits = false;                   // each Int32[] inside its Map instead of a reference
    bool sharedFruits = false;                   // every Map refers to the first Map's Int32[]
    bool untypedMap = false;                     // Map as ClassWithMembers (0x03), no member types
    bool reversedMembers = false;                // Map members in reverse order, plus an unknown one
};

// Record i of the example: Level i+1, TargetScore 1700+100i, LimitTime 61+2i, Fruits 1..5, Freeze i%3,
// no powers, Stars i%4, Locked from the second on, HightScore 10i.
inline std::vector<std::uint8_t> levelStream(const LevelStreamShape& s = {}) {
    ByteBuilder b;
    const int n = s.records;
    b.u8(0x00).i32(1).i32(-1).i32(1).i32(0);
    b.u8(0x0C).i32(2).str(s.library);
    b.u8(0x04).i32(1).str("System.Collections.Generic.List`1[[Map, " + kFullLibrary + "]]").i32(3);
    b.str("_items").str("_size").str("_version");
    if (s.itemsAsObjectArray) {
        b.u8(0x05).u8(0x00).u8(0x00).u8(0x08).u8(0x08);  // _items typed ObjectArray
    } else {
        b.u8(0x04).u8(0x00).u8(0x00).str("Map[]").i32(2).u8(0x08).u8(0x08);
    }
    b.u8(0x09).i32(3).i32(n).i32(n);
    if (s.itemsAsObjectArray) {
        b.u8(0x10).i32(3).i32(s.capacity);
    } else {
        b.u8(0x07).i32(3).u8(0x00).i32(1).i32(s.capacity).u8(0x04).str("Map").i32(2);
    }
    for (int i = 0; i < n; ++i) b.u8(0x09).i32(4 + i);
    if (s.capacity > n) b.bytes.insert(b.bytes.end(), s.nullRun.begin(), s.nullRun.end());

    const char* names[] = {"Level",  "TargetScore", "LimitTime", "Fruits", "Freeze",    "Power1",
                           "Power2", "Power3",      "Stars",     "Locked", "HightScore"};
    const std::uint8_t prims[] = {8, 8, 11, 8, 8, 8, 8, 8, 8, 1, 8};
    std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    if (s.reversedMembers) order = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};  // 11: an unknown Int32 member
    auto fruitsId = [&](int i) { return s.sharedFruits ? 4 + n : 4 + n + i; };
    auto fruitsArray = [&](int id) {
        b.u8(0x0F).i32(id).i32(5).u8(0x08);
        for (int c = 1; c <= 5; ++c) b.i32(c);
    };
    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            b.u8(s.untypedMap ? 0x03 : 0x05).i32(4).str("Map").i32(static_cast<std::int32_t>(order.size()));
            for (int m : order) b.str(m == 11 ? "Bonus" : names[m]);
            if (!s.untypedMap) {
                for (int m : order) b.u8(m == 3 ? 0x07 : 0x00);
                for (int m : order) b.u8(m == 11 ? 0x08 : prims[m]);
            }
            b.i32(2);
        } else {
            b.u8(0x01).i32(4 + i).i32(4);
        }
        for (int m : order) {
            switch (m) {
                case 0:
                    b.i32(i + 1);
                    break;
                case 1:
                    b.i32(1700 + 100 * i);
                    break;
                case 2:
                    b.f32(static_cast<float>(61 + 2 * i));
                    break;
                case 3:
                    if (s.inlineFruits)
                        fruitsArray(fruitsId(i));
                    else
                        b.u8(0x09).i32(fruitsId(i));
                    break;
                case 4:
                    b.i32(i % 3);
                    break;
                case 8:
                    b.i32(i % 4);
                    break;
                case 9:
                    b.u8(i > 0 ? 1 : 0);
                    break;
                case 10:
                    b.i32(10 * i);
                    break;
                case 11:
                    b.i32(77);
                    break;
                default:
                    b.i32(0);
                    break;  // powers
            }
        }
    }
    if (!s.inlineFruits) {
        for (int i = 0; i < (s.sharedFruits ? std::min(n, 1) : n); ++i) fruitsArray(fruitsId(i));
    }
    b.u8(0x0B);
    return b.bytes;
}

}  // namespace testsupport
