#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// State blocks written out byte by byte, little-endian as the plug-in stores them, so that the
// tests never take the layout from the code they test.
namespace statebytes
{
using Bytes = std::vector<std::uint8_t>;

inline void appendWord(Bytes& bytes, std::uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

inline void appendFloat(Bytes& bytes, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    appendWord(bytes, bits);
}

// The values one after another, as the first part of a state block holds them.
inline Bytes blockOf(const std::vector<float>& values)
{
    Bytes bytes;
    for (float v : values)
        appendFloat(bytes, v);
    return bytes;
}
} // namespace statebytes
