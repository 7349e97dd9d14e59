// A throw-away application-data folder with the preset layout under it, built by each test,
// so no test ever reads or writes the real preset folders.
#pragma once

#include "StateBytes.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace presettest
{
using statebytes::Bytes;

// A 60-byte state block: fifteen little-endian floats, the first one set to first so tests
// can tell presets apart by their data.
inline Bytes payload(float first = 0.25f)
{
    Bytes bytes;
    for (int i = 0; i < 15; ++i)
        statebytes::appendFloat(bytes, i == 0 ? first : 0.5f);
    return bytes;
}

constexpr std::uint32_t makerWord = 0x4F737465;   // "Oste"
constexpr std::uint32_t productWord = 0x70696C6B; // "pilk"

// A preset file: header words as given, then the payload.
inline Bytes withHeader(const Bytes& body, std::uint32_t product, std::uint32_t totalSize,
                        std::uint32_t version = 0x01000000)
{
    Bytes bytes;
    statebytes::appendWord(bytes, makerWord);
    statebytes::appendWord(bytes, product);
    statebytes::appendWord(bytes, version);
    statebytes::appendWord(bytes, totalSize);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

inline Bytes presetFile(float first = 0.25f)
{
    const Bytes body = payload(first);
    return withHeader(body, productWord, (std::uint32_t)(16 + body.size()));
}

inline Bytes bytesOf(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*>(block.getData());
    return Bytes(data, data + block.getSize());
}

inline Bytes bytesOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return bytesOf(block);
}

inline float firstValue(const juce::MemoryBlock& block)
{
    float value = 0.0f;
    if (block.getSize() >= 4)
        std::memcpy(&value, block.getData(), 4);
    return value;
}

// While it lives, every write past limit bytes into a file stops short, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit reduced = saved;
        reduced.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &reduced);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

class PresetTree
{
public:
    PresetTree()
        : appData(juce::File::getSpecialLocation(juce::File::tempDirectory)
                      .getChildFile("pilk-store-test-" + juce::Uuid().toString()))
    {
        appData.createDirectory();
    }
    // Removed without the framework, which cannot walk names that are not UTF-8.
    ~PresetTree()
    {
        std::error_code ignored;
        std::filesystem::remove_all(appData.getFullPathName().toStdString(), ignored);
    }

    PresetTree(const PresetTree&) = delete;
    PresetTree& operator=(const PresetTree&) = delete;

    juce::File base() const { return appData.getChildFile("Ostermyle").getChildFile("Pilkator"); }
    juce::File factory() const { return base().getChildFile("Factory Presets"); }
    juce::File category(const juce::String& folder) const { return factory().getChildFile(folder); }
    juce::File user() const { return base().getChildFile("User Presets"); }

    static juce::File write(const juce::File& file, const Bytes& bytes)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithData(bytes.data(), bytes.size());
        return file;
    }

    juce::File addFactory(const juce::String& folder, const juce::String& fileName,
                          const Bytes& bytes = presetFile())
    {
        return write(category(folder).getChildFile(fileName), bytes);
    }
    void addEmptyCategory(const juce::String& folder) { category(folder).createDirectory(); }
    juce::File addUser(const juce::String& fileName, const Bytes& bytes = presetFile())
    {
        return write(user().getChildFile(fileName), bytes);
    }

    // Files and folders whose paths are taken byte for byte, as another program may have
    // written them: the framework's strings cannot carry a name that is not UTF-8. Each returns
    // true when it was made.
    static std::string rawPath(const juce::File& folder, const std::string& name)
    {
        return folder.getFullPathName().toStdString() + "/" + name;
    }
    static bool writeRaw(const std::string& path, const Bytes& bytes = presetFile())
    {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, bytes.data(), bytes.size()) == (ssize_t)bytes.size();
        return ::close(fd) == 0 && written;
    }
    static bool makeRawFolder(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }
    // Every name in folder, hidden ones and those that are not UTF-8 included, sorted; empty
    // when there is no such folder.
    static std::vector<std::string> rawNames(const juce::File& folder)
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(folder.getFullPathName().toStdString(), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const juce::File appData;
};
} // namespace presettest
