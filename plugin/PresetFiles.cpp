#include "PresetStore.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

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

std::unique_ptr<juce::MemoryBlock> PresetStore::loadPresetDataLocked(int category, int index) const
{
    return payloadOf(readPresetFileLocked(category, index));
}

std::unique_ptr<juce::MemoryBlock> PresetStore::loadPresetData(int category, int index) const
{
    const std::lock_guard<std::mutex> guard(lock);
    return loadPresetDataLocked(category, index);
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

juce::Result PresetStore::checkSavableName(const juce::String& name)
{
    // First, before anything reads the text as characters.
    if (!isValidUtf8(name.toRawUTF8()))
        return juce::Result::fail("The name is not valid text");
    if (name.containsAnyOf("/\\"))
        return juce::Result::fail("A name cannot hold \"/\" or \"\\\"");
    // Bytes of the file name, as the file system counts them.
    const juce::String fileName = name + "." + fileExtension;
    if (fileName.getNumBytesAsUTF8() > (size_t)maxFileNameBytes)
        return juce::Result::fail(juce::String(std::strerror(ENAMETOOLONG)));
    // Its display name drops every dot: ".." would be a preset without a name.
    if (makeDisplayName(fileName, true).isEmpty())
        return juce::Result::fail("The name has nothing to show but dots");
    return juce::Result::ok();
}

const PresetInfo* PresetStore::findPresetForSaveLocked(const juce::String& name, int category) const
{
    if (!isUserCategory(category) || !isSavableName(name))
        return nullptr;

    // The name the new file would show under, by the rule every user preset is shown by.
    const auto ownFile = name + "." + extension;
    const auto shownAs = makeDisplayName(ownFile, true);
    const PresetInfo* found = nullptr;
    for (const auto& preset : categories[(size_t)category].presets)
    {
        if (!preset.name.equalsIgnoreCase(shownAs))
            continue;
        if (juce::File(preset.path).getFileName() == ownFile)
            return &preset;
        if (found == nullptr)
            found = &preset;
    }
    return found;
}

PresetInfo PresetStore::findPresetForSave(const juce::String& name, int category) const
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto* found = findPresetForSaveLocked(name, category);
    return found != nullptr ? *found : PresetInfo();
}

juce::Result PresetStore::writeUserPresetLocked(juce::MemoryBlock& state, const juce::String& fileName,
                                                int category)
{
    // The caller's block stays as it was until the preset is saved, so that a failed save can
    // be tried again with it.
    juce::MemoryBlock file(state);
    addPresetHeader(file);
    const auto written = folders.writeFile(userFolderName, fileName, file);
    scanCategory(category);
    if (written.failed())
        return written;

    juce::String folderPath;
    folders.existsInUserRoot(categories[(size_t)category].folderName, folderPath);
    const auto path = juce::File(folderPath).getChildFile(fileName).getFullPathName();
    for (const auto& preset : categories[(size_t)category].presets)
    {
        if (preset.path == path)
        {
            currentPreset = preset;
            state = std::move(file);
            return juce::Result::ok();
        }
    }
    // Written but not listed (another program took it away at once): nothing to make current.
    return juce::Result::fail(juce::String(std::strerror(ENOENT)));
}

juce::Result PresetStore::saveUserPreset(juce::MemoryBlock& state, const juce::String& name, int category,
                                         bool replaceExisting)
{
    const auto savable = checkSavableName(name);
    const std::lock_guard<std::mutex> guard(lock);
    if (!isUserCategory(category))
        return juce::Result::fail("Presets are saved among the user presets only");
    if (savable.failed())
        return savable;
    if (folders.userRoot == juce::File())
        return juce::Result::fail(PresetFolders::noUserFolderReason);

    // The folder as it is now: another instance may have saved or deleted since the last look.
    scanCategory(category);
    juce::String fileName = name + "." + extension;
    if (const auto* existing = findPresetForSaveLocked(name, category))
    {
        if (!replaceExisting)
            return juce::Result::fail("A preset named " + existing->name + " exists already");
        fileName = juce::File(existing->path).getFileName();
    }
    return writeUserPresetLocked(state, fileName, category);
}

juce::Result PresetStore::savePresetFile(juce::MemoryBlock& state, const PresetInfo& preset)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (!preset.valid || !isUserCategory(preset.category))
        return juce::Result::fail("Only a user preset can be saved over");
    for (const auto& listed : categories[(size_t)preset.category].presets)
        if (listed.path == preset.path)
            return writeUserPresetLocked(state, juce::File(listed.path).getFileName(), preset.category);
    return juce::Result::fail("The preset is no longer in the user folder");
}

juce::Result PresetStore::deleteUserPreset(int category, int index)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (!isUserCategory(category) || !isValidPresetIndexLocked(category, index))
        return juce::Result::fail("Only a listed user preset can be deleted");

    // A file that is already gone counts as deleted. The current preset is left alone until
    // the file is gone: the re-read then drops it, while a failed delete keeps it current.
    const auto& path = categories[(size_t)category].presets[(size_t)index].path;
    if (::unlink(path.toRawUTF8()) != 0 && errno != ENOENT)
        return juce::Result::fail(juce::String(std::strerror(errno)));
    scanCategory(category);
    return juce::Result::ok();
}
