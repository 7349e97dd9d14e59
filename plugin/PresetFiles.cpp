#include "PresetStore.h"

namespace
{
// Four-character codes packed with the first character in the most significant byte and
// stored little-endian, so a file holds their characters in reverse order.
constexpr juce::uint32 fourCharCode(const char (&code)[5])
{
    return ((juce::uint32)(unsigned char)code[0] << 24) | ((juce::uint32)(unsigned char)code[1] << 16) |
           ((juce::uint32)(unsigned char)code[2] << 8) | (juce::uint32)(unsigned char)code[3];
}

constexpr juce::uint32 makerCode = fourCharCode("Oste");
constexpr juce::uint32 productCode = fourCharCode("pilk");

juce::uint32 wordAt(const juce::MemoryBlock& data, size_t offset)
{
    return juce::ByteOrder::littleEndianInt(static_cast<const char*>(data.getData()) + offset);
}

// The offset of the payload when data is an acceptable preset, or -1. A block that does not
// start with the maker code is a bare state block and must have exactly the payload size;
// a headed one must name the product and its own length, and carry at least one byte.
int payloadOffset(const juce::MemoryBlock& data)
{
    const size_t size = data.getSize();
    if (size < 4)
        return -1;
    if (wordAt(data, 0) != makerCode)
        return size == (size_t)PresetStore::expectedPayloadSize ? 0 : -1;
    if (size < (size_t)PresetStore::headerSize + 1)
        return -1;
    if (wordAt(data, 4) != productCode || (size_t)wordAt(data, 12) != size)
        return -1;
    return PresetStore::headerSize;
}

std::unique_ptr<juce::MemoryBlock> payloadOf(std::unique_ptr<juce::MemoryBlock> data)
{
    if (data == nullptr)
        return nullptr;
    const int offset = payloadOffset(*data);
    if (offset < 0)
        return nullptr;
    if (offset > 0)
        data->removeSection(0, (size_t)offset);
    return data;
}
} // namespace

bool PresetStore::isValidPresetFile(const juce::String& path) const
{
    const auto data = folders.loadFile(path);
    return data != nullptr && payloadOffset(*data) >= 0;
}

std::unique_ptr<juce::MemoryBlock> PresetStore::readPresetFileLocked(int category, int index) const
{
    if (!isValidPresetIndexLocked(category, index))
        return nullptr;
    return folders.loadFile(categories[(size_t)category].presets[(size_t)index].path);
}

std::unique_ptr<juce::MemoryBlock> PresetStore::readPresetFile(int category, int index) const
{
    const std::lock_guard<std::mutex> guard(lock);
    return readPresetFileLocked(category, index);
}

std::unique_ptr<juce::MemoryBlock> PresetStore::loadPresetData(int category, int index) const
{
    const std::lock_guard<std::mutex> guard(lock);
    return payloadOf(readPresetFileLocked(category, index));
}

std::unique_ptr<juce::MemoryBlock> PresetStore::parsePresetData(const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return nullptr;
    return payloadOf(std::make_unique<juce::MemoryBlock>(data, (size_t)size));
}

void PresetStore::addPresetHeader(juce::MemoryBlock& data)
{
    const auto totalSize = (juce::uint32)(data.getSize() + (size_t)headerSize);
    const juce::uint32 words[] = {makerCode, productCode, headerVersion, totalSize};

    char header[headerSize];
    for (size_t w = 0; w < 4; ++w)
        for (size_t b = 0; b < 4; ++b)
            header[4 * w + b] = (char)((words[w] >> (8 * b)) & 0xff);

    data.insert(header, sizeof(header), 0);
}

bool PresetStore::isSavableName(const juce::String& name)
{
    return !name.containsAnyOf("/\\");
}

bool PresetStore::saveUserPreset(juce::MemoryBlock& state, const juce::String& name, int category)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (category < 0 || category >= (int)categories.size() || !categories[(size_t)category].isUser)
        return false;
    if (!isSavableName(name))
        return false;

    // Names that differ only in case are one preset, as on a case-insensitive file system:
    // saving "glue bus" over "Glue Bus" replaces that file instead of adding a twin.
    auto fileName = name + "." + extension;
    const auto existing = findPresetByNameLocked(name, category);
    if (existing.valid)
        fileName = juce::File(existing.path).getFileName();

    addPresetHeader(state);
    const bool written = folders.writeFile(userFolderName, fileName, state);
    scanCategory(category);
    if (!written)
        return false;

    const auto saved = findPresetByNameLocked(name, category);
    if (!saved.valid)
        return false;
    currentPreset = saved;
    return true;
}

bool PresetStore::deleteUserPreset(int category, int index)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (category < 0 || category >= (int)categories.size() || !categories[(size_t)category].isUser)
        return false;

    if (category == currentPreset.category && index == currentPreset.index)
        currentPreset.valid = false;

    if (!isValidPresetIndexLocked(category, index))
        return false;

    // A file that is already gone counts as deleted.
    const bool deleted = juce::File(categories[(size_t)category].presets[(size_t)index].path).deleteFile();
    if (deleted)
        scanCategory(category);
    return deleted;
}
