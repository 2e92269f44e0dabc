#pragma once
// Reads an MS-NRBF stream into an object graph. Built for files from outside the program: every count is
// checked against the bytes that are left before anything is allocated, nesting is bounded, and anything
// malformed ends the read with a message naming the byte where it was found. The reader knows the format,
// not the classes: which root and members make sense is the caller's check on the returned graph.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/core/Status.h"
#include "platform/store/Nrbf.h"

namespace engine::nrbf {

struct ReadOptions {
    /// Largest element count of one array. Null runs cost a few bytes for any count, so this and
    /// maxNullSlots are what bound memory for them.
    std::size_t maxArrayLength = 1u << 20;
    /// Largest number of array slots that null runs may fill in the whole stream.
    std::size_t maxNullSlots = 1u << 21;
    /// Deepest nesting of objects written inline inside other objects.
    int maxDepth = 64;
    /// Member types for the untyped class records (0x02, 0x03), which carry only member names. Returns no
    /// value for a member it does not know; such a record is then refused. Unset: those records are refused.
    std::function<std::optional<MemberType>(std::string_view className, std::string_view member)>
        memberTypeOf;
};

/// The graph, or a Damaged status saying what was wrong and at which byte.
using ReadResult = Result<Graph>;

/// Parses the whole of `bytes` as one stream. Succeeds only for a well-formed stream that ends with
/// MessageEnd and nothing after it, whose root object exists and whose references all name objects.
ReadResult readGraph(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

}  // namespace engine::nrbf
