#pragma once

#include "PresetFolders.h"

#include <juce_core/juce_core.h>

#include <functional>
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
// The current preset is kept by its file: a re-read of the user folder (after a save or a
// delete, and whenever the panel asks, as other instances write the same folder) renumbers it
// and drops it when its file is gone, but never lets it pass to another file of a similar name.
//
// Saves, deletes and their failures: the juce::Result of each carries a one-line reason for
// the user, the system's own text where there is one ("Permission denied").
//
// Thread safety: every public operation is atomic with respect to the others. The panel uses
// the store on the message thread while the host's state calls select in it and read it on
// any thread; a lock inside the store keeps them apart. The lock is held across the file
// access of an operation, so never call the store from the audio thread. Records and category
// lists are handed out as copies.
class PresetStore
{
public:
    // Scans the factory folders under the platform's shared application-data folder and the
    // user folder under the per-user one.
    PresetStore();
    // Scans the folders under applicationDataFolder / "Ostermyle" / "Pilkator", which stands
    // for both (a test's throw-away tree).
    explicit PresetStore(const juce::File& applicationDataFolder);
    // The factory folders under applicationDataFolder / "Ostermyle" / "Pilkator", the user
    // folder under userApplicationDataFolder / "Ostermyle" / "Pilkator".
    PresetStore(const juce::File& applicationDataFolder, const juce::File& userApplicationDataFolder);
    ~PresetStore();

    PresetStore(const PresetStore&) = delete;
    PresetStore& operator=(const PresetStore&) = delete;

    static constexpr juce::uint32 headerVersion = 0x01000000;
    static constexpr int expectedPayloadSize = 60;
    static constexpr int headerSize = 16;
    static constexpr const char* fileExtension = "pilkpreset";
    const juce::String extension{fileExtension};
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
    // Hashes as juce::String::hashCode of the display names. Different names can share a hash
    // ("Take 1a" and "Take 2B"): when several presets carry the hashes, the one whose payload
    // hasTheseValues accepts is selected, and when none or more than one is, none is. The
    // payload is handed over with its header removed; without hasTheseValues several presets
    // select none. Leaves the current preset as it was when nothing is selected.
    bool selectPresetByHash(int categoryHash, int presetHash,
                            const std::function<bool(const juce::MemoryBlock& payload)>& hasTheseValues = {});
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
    // Save as: writes state, the header added, under the typed name into the user folder,
    // which is read again first. The preset shown as the name would show (its display name,
    // letter case ignored: "a.b" shows as "ab") is the one written when one is listed: its own
    // file, so one Save as never leaves two presets of one name. That replaces it, and is done
    // only with replaceExisting; without, the save fails and the list, read again, now offers
    // it. Otherwise the new file is name.pilkpreset. On success the preset whose file was
    // written is current and state holds the header; on failure state, the current preset and
    // every file are as they were.
    juce::Result saveUserPreset(juce::MemoryBlock& state, const juce::String& name, int category,
                                bool replaceExisting = true);
    // Save: writes state, the header added, into the file of preset, a listed user preset (the
    // current one, as the panel hands it in), which then is current. Fails for anything else.
    juce::Result savePresetFile(juce::MemoryBlock& state, const PresetInfo& preset);
    // The listed preset that saveUserPreset(name) would replace, or a default record. Among
    // several, the one whose file is name.pilkpreset exactly, else the first.
    PresetInfo findPresetForSave(const juce::String& name, int category) const;
    // Whether saveUserPreset takes name at all, with the reason when not: valid UTF-8 (other
    // bytes would make a file the listing leaves out), no path separator (the name becomes a
    // file name in the user folder, a separator could reach another folder), a file name of
    // at most maxFileNameBytes, and something left to show once the dots are dropped.
    static juce::Result checkSavableName(const juce::String& name);
    static bool isSavableName(const juce::String& name) { return checkSavableName(name).wasOk(); }
    static constexpr int maxFileNameBytes = 255; // NAME_MAX of the usual file systems
    // Deletes the listed preset's file; the current preset stays current unless it was that
    // one and the file is gone.
    juce::Result deleteUserPreset(int category, int index);

    // Reads the user folder again, as it is now.
    void rescanUserCategory();

private:
    // Callers hold the lock.
    void rescan();
    void scanCategory(int category);
    bool isValidPresetIndexLocked(int category, int index) const;
    bool selectPresetLocked(int category, int index);
    bool hasNextPresetLocked() const;
    int presetCount(int category) const;
    std::unique_ptr<juce::MemoryBlock> readPresetFileLocked(int category, int index) const;
    std::unique_ptr<juce::MemoryBlock> loadPresetDataLocked(int category, int index) const;
    bool isUserCategory(int category) const;
    const PresetInfo* findPresetForSaveLocked(const juce::String& name, int category) const;
    // Writes the headed state to the file fileName of the user folder, reads the category again
    // and makes the preset of that file current.
    juce::Result writeUserPresetLocked(juce::MemoryBlock& state, const juce::String& fileName, int category);

    mutable std::mutex lock;
    PresetInfo currentPreset;
    std::vector<PresetCategory> categories;
    const PresetFolders folders;
};
