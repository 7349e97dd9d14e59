/*
 * Converts parameter values and preset hashes to and from the bytes of a state block. read moves a
 * cursor through the data with readWord and reports what it found in a Contents instead of
 * failing; both write overloads append to a Bytes through writeWord. Words are built by shifts, so
 * the layout is independent of the machine's byte order.
 */
#include "StateBlock.h"

#include <cmath>
#include <cstring>

namespace stateblock
{
namespace
{
// Reads the next little-endian 32-bit word; fewer than four bytes left are used up and read
// as 0.
std::uint32_t readWord(const std::uint8_t*& at, const std::uint8_t* end)
{
    // Moving to the end also stops the loop in read: 6 bytes count as two values, the second 0.
    if (end - at < 4)
    {
        at = end;
        return 0;
    }
    std::uint32_t word = 0;
    for (int b = 0; b < 4; ++b)
        word |= static_cast<std::uint32_t>(at[b]) << (8 * b);
    at += 4;
    return word;
}

void writeWord(Bytes& bytes, std::uint32_t word)
{
    // Needs no bounds check: fifteen values and two hashes fill the 68 bytes exactly.
    for (int b = 0; b < 4; ++b)
        bytes.data[bytes.size++] = static_cast<std::uint8_t>(word >> (8 * b));
}

std::int32_t signedOf(std::uint32_t word)
{
    std::int32_t value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}
} // namespace

bool Contents::hasValue(int index) const
{
    return index >= 0 && index < numValues && std::isfinite(values[static_cast<std::size_t>(index)]);
}

Contents read(const void* data, std::size_t size)
{
    Contents contents;
    const auto* at = static_cast<const std::uint8_t*>(data);
    // For null data the size is ignored and the cursor already stands at the end.
    const std::uint8_t* const end = data != nullptr ? at + size : at;

    for (; contents.numValues < pilkparams::count && at != end; ++contents.numValues)
    {
        const std::uint32_t bits = readWord(at, end);
        std::memcpy(&contents.values[static_cast<std::size_t>(contents.numValues)], &bits, sizeof bits);
    }

    if (contents.complete() && at != end)
    {
        contents.namesPreset = true;
        // The category must be read first: 66 bytes give it whole and leave the preset hash 0.
        contents.hashes.category = signedOf(readWord(at, end));
        contents.hashes.preset = signedOf(readWord(at, end));
    }
    return contents;
}

Bytes write(const pilkparams::Values& values)
{
    Bytes bytes;
    for (float value : values)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        writeWord(bytes, bits);
    }
    return bytes;
}

Bytes write(const pilkparams::Values& values, PresetHashes hashes)
{
    Bytes bytes = write(values);
    for (std::int32_t hash : {hashes.category, hashes.preset})
    {
        std::uint32_t word;
        std::memcpy(&word, &hash, sizeof word);
        writeWord(bytes, word);
    }
    return bytes;
}
} // namespace stateblock
