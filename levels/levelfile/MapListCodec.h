#pragma once
// The level list as an MS-NRBF stream, in the shape the .NET runtime gives a List<Map>: the list with its
// _items, _size and _version, the items array, one Map object per record and one Int32[] per Fruits.
// The writer produces the runtime's exact bytes for our names; the reader accepts any writer's names and
// layout variants but refuses anything that is not a well-formed list of complete level records.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "levels/levelfile/Map.h"
#include "platform/core/Status.h"

namespace glimmer {

/// Library and type names our writer uses.
inline constexpr const char* kLevelLibraryName =
    "GlimmerdropData, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kMapClassName = "Map";

/// The list capacity the runtime's List reaches by adding `count` records one at a time: 0 when empty,
/// else the smallest of 4, 8, 16, ... that holds them.
std::int32_t listCapacityFor(std::size_t count);

/// Appends the stream for `maps` to `out` (capacity by listCapacityFor, _version = record count). Writes
/// the bytes straight from the records; the same bytes as encodeMapListGeneric.
void encodeMapList(const MapList& maps, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> encodeMapList(const MapList& maps);
/// The same stream built through the general record graph (for tests and tools).
void encodeMapListGeneric(const MapList& maps, std::vector<std::uint8_t>& out);

/// Reads a level list from a whole stream. Never throws; bad input gives a Damaged status saying why the
/// bytes are not a level list. A stream in exactly our writer's shape is read straight into records; any
/// other goes through the general reader, so what is accepted and the errors given are those of
/// decodeMapListGeneric. The records' values are not judged here (see MapRepair.h).
engine::Result<MapList> decodeMapList(std::span<const std::uint8_t> bytes);
engine::Result<MapList> decodeMapListGeneric(std::span<const std::uint8_t> bytes);

}  // namespace glimmer
