#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Where the preset files live: common application data / "Ostermyle" / product. Every user
// file is written under userRoot; relative paths are resolved against it.
//
// Immutable after construction, so one instance may be read from any thread.
class PresetFolders
{
public:
    // applicationDataFolder stands for the platform's shared application-data folder; tests
    // hand in a temporary folder so they never touch the real one.
    explicit PresetFolders(const juce::String& productName,
                           const juce::File& applicationDataFolder =
                               juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory));

    // Derives baseFolder, userRoot and factoryRoot again. Creates nothing on disk.
    void updateFolders();

    // resolvedPath := the full path of the root's child relativePath (an absolute path stays
    // as it is, an empty one is the root itself); true when something exists there.
    bool existsInUserRoot(const juce::String& relativePath, juce::String& resolvedPath) const;
    bool existsInFactoryRoot(const juce::String& relativePath, juce::String& resolvedPath) const;

    // The whole file, or null when nothing readable is there: a folder, a device, a FIFO or
    // a file larger than maxFileSize (a preset file is 60 or 76 bytes).
    std::unique_ptr<juce::MemoryBlock> loadFile(const juce::String& path) const;
    static constexpr juce::int64 maxFileSize = 64 * 1024;

    // Writes data to userRoot / relativeFolder / fileName, creating the folders on the way.
    // The new content goes to a temporary file beside the target that then replaces it, so
    // an existing file stays whole until the new one is complete. When part of the folder
    // path exists as a file, prints "Invalid path (pathname is file)" and writes nothing.
    bool writeFile(const juce::String& relativeFolder, const juce::String& fileName,
                   const juce::MemoryBlock& data) const;

    juce::File applicationDataFolder;
    juce::String productName;
    juce::File baseFolder;
    juce::File userRoot;
    juce::File factoryRoot;
};

// The direct children of folder of one kind (juce::File::findDirectories or findFiles) whose
// names match pattern, hidden ones included, in file-name order ignoring case. A name that is
// not valid UTF-8 is left out: no framework string can hold it.
juce::Array<juce::File> listChildrenSorted(const juce::File& folder, juce::File::TypesOfFileToFind kind,
                                           const juce::String& pattern);

// The name shown for a preset or category file or folder. Without keepPrefix the sort prefix
// up to the first "_" goes ("Unknown name" when there is none); then the last dot with what
// follows goes, and any other dot is removed.
juce::String makeDisplayName(const juce::String& name, bool keepPrefix);
