#pragma once

#include "ParameterList.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The plug-in's state as bytes: the fifteen normalised values as little-endian 32-bit floats in
// parameter order (60 bytes), and in the host's copy, while a preset is current, two
// little-endian 32-bit hashes that name it (68 bytes). Preset files carry the 60-byte form.
// There is no magic number, version or length field: the length alone tells the forms apart.
//
// The one reader and writer of the layout: the processor's state calls, the factory preset
// generator and the renderer's presets all go through here.
namespace stateblock
{
constexpr std::size_t valuesSize = 4 * pilkparams::count;
constexpr std::size_t namedSize = valuesSize + 8;

// The hashes of the display names of the current preset's category and of the preset.
struct PresetHashes
{
    std::int32_t category = 0;
    std::int32_t preset = 0;
};

// What a block holds, read as the plug-in reads one.
struct Contents
{
    // In parameter order; those from numValues on were not in the data and are 0.
    pilkparams::Values values{};
    // How many values the data carried. A value is due as long as one byte is left; a short
    // last one uses those bytes up and reads as 0.
    int numValues = 0;
    // Whether bytes follow the fifteenth value: in a host's block they name a preset, each
    // hash 0 when fewer than four bytes are left for it. Bytes after the hashes are ignored.
    bool namesPreset = false;
    PresetHashes hashes;

    bool complete() const { return numValues == pilkparams::count; }

    // Whether the data gives parameter index a value to take. A NaN or an infinity (a damaged
    // chunk or file) is none: the parameter keeps the one it has.
    bool hasValue(int index) const;
};

// Reads size bytes at data; no data reads as an empty block.
Contents read(const void* data, std::size_t size);

// A block's bytes, ready to be stored.
struct Bytes
{
    std::array<std::uint8_t, namedSize> data{};
    std::size_t size = 0;
};

// The 60-byte form, for presets and for the host while no valid preset is current.
Bytes write(const pilkparams::Values& values);
// The 68-byte form: the values, then the hashes that name the current preset.
Bytes write(const pilkparams::Values& values, PresetHashes hashes);
} // namespace stateblock
