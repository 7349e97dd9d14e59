#pragma once

#include "PresetFolders.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>
#include <vector>

// One preset as the store hands it out. A position (category, index) counts categories and
// the presets within one from 0, in list order.
struct PresetInfo
{
    bool valid = false;
    juce::String name;
    int index = 0;
    int category = 0;
    bool isUser = false;
    juce::String path;
};

struct PresetCategory
{
    bool isUser = false;
    juce::String displayName;
    juce::String folderName;
    int index = 0;
    std::vector<PresetInfo> presets; // entry i has index i
};

// The catalogue of preset files: the factory categories in folder-name order, then the user
// category, and the current preset.
//
// Thread safety: every public operation is atomic with respect to the others. The panel uses
// the store on the message thread while the host's state calls select in it and read it on
// any thread; a lock inside the store keeps them apart. The lock is held across the file
// access of an operation, so never call the store from the audio thread. Records and category
// lists are handed out as copies.
class PresetStore
{
public:
    // Scans the folders under the platform's shared application-data folder.
    PresetStore();
    // Scans the folders under applicationDataFolder / "Ostermyle" / "Pilkator".
    explicit PresetStore(const juce::File& applicationDataFolder);
    ~PresetStore();

    PresetStore(const PresetStore&) = delete;
    PresetStore& operator=(const PresetStore&) = delete;

    static constexpr juce::uint32 headerVersion = 0x01000000;
    static constexpr int expectedPayloadSize = 60;
    static constexpr int headerSize = 16;
    const juce::String extension{"pilkpreset"};
    const juce::String factoryFolderName{"Factory Presets"};
    const juce::String userFolderName{"User Presets"};

    const PresetFolders& getFolders() const { return folders; }

    // Catalogue
    std::vector<PresetCategory> getCategories() const;
    bool isValidPresetIndex(int category, int index) const;
    // The first preset of the category whose name equals name ignoring case, or a default
    // record (not valid, empty name).
    PresetInfo findPresetByName(const juce::String& name, int category) const;

    // Selection and navigation
    bool selectPreset(int category, int index);
    // Exact, case-sensitive names; searches every category of that name. When nothing
    // matches, the current preset becomes not valid and takes presetName.
    bool selectPresetByName(const juce::String& categoryName, const juce::String& presetName);
    // Hashes as juce::String::hashCode of the display names. Leaves the current preset as it
    // was when nothing matches.
    bool selectPresetByHash(int categoryHash, int presetHash);
    PresetInfo getCurrentPreset() const;
    // Marks the current preset not valid; its name and position stay.
    void invalidateCurrentPreset();
    bool hasNextPreset() const;
    // Both return the current preset after the step, or a record named "error" (not valid)
    // when they cannot step.
    PresetInfo selectNextPreset();
    PresetInfo selectPreviousPreset();
    int getUserCategoryIndex() const;
    juce::String getPresetName(int category, int index) const;
    // The current state came from a file outside the folders: not valid, named after it.
    void setExternalPresetName(const juce::String& fileName);

    // Preset files. The returned blocks belong to the caller; null means missing or rejected.
    bool isValidPresetFile(const juce::String& path) const;
    std::unique_ptr<juce::MemoryBlock> readPresetFile(int category, int index) const;
    std::unique_ptr<juce::MemoryBlock> loadPresetData(int category, int index) const;
    static std::unique_ptr<juce::MemoryBlock> parsePresetData(const void* data, int size);
    // Puts the 16-byte preset-file header in front of data.
    static void addPresetHeader(juce::MemoryBlock& data);
    // Adds the header to state in place and writes it as name.pilkpreset into the user
    // folder; true when the write succeeded and the preset is now current.
    bool saveUserPreset(juce::MemoryBlock& state, const juce::String& name, int category);
    // Whether saveUserPreset takes name at all: the name becomes a file name in the user
    // folder, so a path separator in it could reach another folder and is refused.
    static bool isSavableName(const juce::String& name);
    bool deleteUserPreset(int category, int index);

private:
    // Callers hold the lock.
    void rescan();
    void scanCategory(int category);
    bool isValidPresetIndexLocked(int category, int index) const;
    PresetInfo findPresetByNameLocked(const juce::String& name, int category) const;
    bool selectPresetLocked(int category, int index);
    bool hasNextPresetLocked() const;
    int presetCount(int category) const;
    std::unique_ptr<juce::MemoryBlock> readPresetFileLocked(int category, int index) const;

    mutable std::mutex lock;
    PresetInfo currentPreset;
    std::vector<PresetCategory> categories;
    const PresetFolders folders;
};
