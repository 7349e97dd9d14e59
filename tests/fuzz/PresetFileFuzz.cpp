// libFuzzer target: the preset store's acceptance rule and parser on arbitrary bytes, both as
// data the user imports and as a file the scan finds in the user folder.
//
// Beyond not crashing, the two must agree: the scan lists the file exactly when the parser
// accepts the bytes, and loading the listed preset gives the parser's payload, which is the
// bytes after a header, or a 60-byte bare block unchanged. A payload given a header reads
// back as itself.
#include "PresetStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "preset file: %s\n", what);
    std::abort();
}

bool sameBytes(const juce::MemoryBlock& block, const void* data, std::size_t size)
{
    return block.getSize() == size && (size == 0 || std::memcmp(block.getData(), data, size) == 0);
}

struct Tree
{
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("pilk-fuzz-preset", "", false);
    juce::File file = folder.getChildFile("Ostermyle/Pilkator/User Presets/Fuzzed.pilkpreset");

    Tree() { file.getParentDirectory().createDirectory(); }
    ~Tree() { folder.deleteRecursively(); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Tree tree;
    if (size > 4096)
        return 0;

    const auto parsed = PresetStore::parsePresetData(data, static_cast<int>(size));
    if (parsed != nullptr)
    {
        const bool headed = size >= 4 && std::memcmp(data, "etsO", 4) == 0;
        const bool payloadRight =
            headed ? sameBytes(*parsed, data + 16, size - 16) : size == 60 && sameBytes(*parsed, data, size);
        if (!payloadRight)
            finding("the parser's payload is not the file's");
    }

    if (!tree.file.replaceWithData(data, size))
        return 0;
    const PresetStore store(tree.folder);
    const int user = store.getUserCategoryIndex();
    const auto categories = store.getCategories();
    const bool listed = user >= 0 && !categories[static_cast<std::size_t>(user)].presets.empty();
    if (listed != (parsed != nullptr))
        finding("the scan and the parser disagree");
    if (store.isValidPresetFile(tree.file.getFullPathName()) != listed)
        finding("the acceptance test and the scan disagree");
    if (listed)
    {
        const auto loaded = store.loadPresetData(user, 0);
        if (loaded == nullptr || *loaded != *parsed)
            finding("loading the listed preset does not give the parser's payload");
    }

    if (size > 0)
    {
        juce::MemoryBlock headed(data, size);
        PresetStore::addPresetHeader(headed);
        const auto back = PresetStore::parsePresetData(headed.getData(), static_cast<int>(headed.getSize()));
        if (back == nullptr || !sameBytes(*back, data, size))
            finding("a payload given a header does not read back");
    }
    return 0;
}
