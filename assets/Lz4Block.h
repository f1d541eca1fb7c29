#pragma once
// The LZ4 block format (github.com/lz4/lz4, doc/lz4_Block_format.md): the embedded resources
// are kept in it because unpacking is little more than copying, cheap even for the browser's
// first, unoptimised compilation of the program, while the pictures shrink to a fifth.
#include <cstdint>
#include <span>
#include <vector>

namespace lz4_block {

// The bytes packed as one block, matches searched thoroughly: a build-time step.
std::vector<uint8_t> Pack(std::span<const uint8_t> bytes);

// Unpacks a block that must fill `out` exactly; false for a block that is damaged, that
// reaches outside what it has written, or that unpacks to another size.
bool Unpack(std::span<const uint8_t> block, std::span<uint8_t> out);

} // namespace lz4_block
