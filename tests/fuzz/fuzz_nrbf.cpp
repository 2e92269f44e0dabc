// libFuzzer target for the NRBF reader: any input must give a graph or an error, within the reader's
// limits, and a graph that was read must write and read back again.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/store/NrbfReader.h"
#include "platform/store/NrbfWriter.h"

using namespace engine::nrbf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadOptions options;
    // Types for untyped records, so the fuzzer reaches that path too.
    options.memberTypeOf = [](std::string_view, std::string_view member) -> std::optional<MemberType> {
        if (member.size() == 1) return MemberType::ofPrimitive(PrimitiveType::Int32);
        return std::nullopt;
    };
    const ReadResult read = readGraph({data, size}, options);
    if (!read.ok()) return 0;
    const std::vector<std::uint8_t> again = writeGraph(read.value());
    if (!readGraph(again, options).ok()) __builtin_trap();  // what we read, we must be able to write
    return 0;
}
