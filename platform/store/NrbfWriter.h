#pragma once
// Writes an object graph as the .NET BinaryFormatter does (reference-source lineage): header, then the
// root and every object it reaches in breadth-first order, each library just before the first record that
// needs it, ids from one counter shared by objects and libraries, the first object of each class with its
// member names and types and the later ones by ClassWithId, runs of nulls folded, MessageEnd.
#include <cstdint>
#include <vector>

#include "platform/store/Nrbf.h"

namespace engine::nrbf {

/// Appends the stream for `graph` to `out`. Every reference in the graph must name an object of the graph
/// and each value must fit its member's type (programming errors: asserted). Objects not reachable from
/// the root are not written. Strings are written inline where first reached, as the runtime does.
void writeGraph(const Graph& graph, std::vector<std::uint8_t>& out);

/// The stream for `graph` as a new buffer.
std::vector<std::uint8_t> writeGraph(const Graph& graph);

}  // namespace engine::nrbf
