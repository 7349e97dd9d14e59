/*
 * Builds the list of preset categories from folders on disk and steps one current-preset record
 * through it. The constructor scans everything once; later only the user category is read again,
 * which renumbers its presets and moves the current record along with its file. Public methods
 * take the lock and then call private ones that expect it held: std::mutex is not recursive, so a
 * locking method must not be called from inside another. A position that fails the range check
 * leaves the current preset alone. Presets leave the store as copies, so a later scan cannot pull
 * them away from a caller.
 */
#include "PresetStore.h"

namespace
{
// Stands for a step that could not be made. It is a record of its own, so the current preset keeps
// its name and position when a caller receives it.
PresetInfo errorRecord()
{
    PresetInfo info;
    info.name = "error";
    return info;
}
} // namespace

PresetStore::PresetStore()
    : PresetStore(juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory),
                  perUserApplicationDataFolder())
{
}

PresetStore::PresetStore(const juce::File& applicationDataFolder)
    : PresetStore(applicationDataFolder, applicationDataFolder)
{
}

PresetStore::PresetStore(const juce::File& applicationDataFolder, const juce::File& userApplicationDataFolder)
    : folders("Pilkator", applicationDataFolder, userApplicationDataFolder)
{
    // No other thread can reach the object yet, but rescan and scanCategory count on the lock
    // being held, and this keeps that rule without exception.
    const std::lock_guard<std::mutex> guard(lock);
    rescan();
}

PresetStore::~PresetStore() = default;

void PresetStore::rescan()
{
    categories.clear();
    // Marked not valid before the folders are read, so scanCategory neither follows nor drops it
    // here: after a full scan no preset is current.
    currentPreset.valid = false;
    currentPreset.name = "missing preset";

    juce::String factoryPath;
    if (folders.existsInFactoryRoot(factoryFolderName, factoryPath))
    {
        const auto subFolders = listChildrenSorted(juce::File(factoryPath), juce::File::findDirectories, "*");
        for (const auto& folder : subFolders)
        {
            PresetCategory category;
            category.isUser = false;
            category.displayName = makeDisplayName(folder.getFileName(), false);
            category.folderName = folder.getFileName();
            // Taken before the push, so it equals the position the category gets: 0 for the first,
            // 1 for the second. The scan needs the entry in the list already, because it finds it
            // by index.
            category.index = (int)categories.size();
            categories.push_back(std::move(category));
            scanCategory((int)categories.size() - 1);
        }
    }

    // Added even when its folder does not exist, so the list is never empty after a scan and its
    // last entry is the user category, as hasNextPresetLocked expects.
    PresetCategory user;
    user.isUser = true;
    user.displayName = userFolderName;
    user.folderName = userFolderName;
    user.index = (int)categories.size();
    categories.push_back(std::move(user));
    scanCategory((int)categories.size() - 1);
}

void PresetStore::scanCategory(int categoryIndex)
{
    if (categoryIndex < 0 || categoryIndex >= (int)categories.size())
        return;

    auto& category = categories[(size_t)categoryIndex];

    // A folder that has gone lists nothing; keeping the old list would show presets whose
    // files are no longer there.
    category.presets.clear();

    juce::String folderPath;
    const bool found =
        category.isUser
            ? folders.existsInUserRoot(category.folderName, folderPath)
            : folders.existsInFactoryRoot(factoryFolderName + "/" + category.folderName, folderPath);

    // Stays false when the folder is not found, so a current preset of this category is then
    // dropped as well.
    bool currentFound = false;
    if (found)
    {
        const auto files =
            listChildrenSorted(juce::File(folderPath), juce::File::findFiles, "*." + extension);
        for (const auto& file : files)
        {
            const auto path = file.getFullPathName();
            // Skipped before an index is given, so positions have no gaps: with A, a rejected file
            // and B, the two presets get 0 and 1.
            if (!isValidPresetFile(path))
                continue;

            PresetInfo info;
            info.valid = true;
            // User names keep their prefix, factory names lose it: 01_Glue.pilkpreset shows as
            // "01_Glue" in the user category and as "Glue" in a factory one.
            info.name = makeDisplayName(file.getFileName(), category.isUser);
            info.index = (int)category.presets.size();
            info.category = categoryIndex;
            info.isUser = category.isUser;
            info.path = path;
            category.presets.push_back(info);

            // A valid current preset follows its file to its new position. Not its name: two
            // files can show the same one ("ab" and "a.b", "Glue" and "glue").
            if (categoryIndex == currentPreset.category && currentPreset.valid && currentPreset.path == path)
            {
                currentPreset = info;
                currentFound = true;
            }
        }
    }

    // A valid record must name a listed preset: when its file went away, it no longer does.
    if (categoryIndex == currentPreset.category && currentPreset.valid && !currentFound)
        currentPreset.valid = false;
}

bool PresetStore::isUserCategory(int category) const
{
    return category >= 0 && category < (int)categories.size() && categories[(size_t)category].isUser;
}

void PresetStore::rescanUserCategory()
{
    const std::lock_guard<std::mutex> guard(lock);
    for (const auto& category : categories)
        if (category.isUser)
            scanCategory(category.index);
}

std::vector<PresetCategory> PresetStore::getCategories() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return categories;
}

// A category out of range counts as empty, so the stepping code may ask about a neighbour without
// checking first.
int PresetStore::presetCount(int category) const
{
    if (category < 0 || category >= (int)categories.size())
        return 0;
    return (int)categories[(size_t)category].presets.size();
}

bool PresetStore::isValidPresetIndexLocked(int category, int index) const
{
    return category >= 0 && category < (int)categories.size() && index >= 0 && index < presetCount(category);
}

bool PresetStore::isValidPresetIndex(int category, int index) const
{
    const std::lock_guard<std::mutex> guard(lock);
    return isValidPresetIndexLocked(category, index);
}

PresetInfo PresetStore::findPresetByName(const juce::String& name, int category) const
{
    const std::lock_guard<std::mutex> guard(lock);
    if (category < 0 || category >= (int)categories.size())
        return {};

    // Both sides are raised to upper case, so "glue" finds "Glue"; when two names differ only in
    // case, the first in list order wins.
    const auto wanted = name.toUpperCase();
    for (const auto& preset : categories[(size_t)category].presets)
        if (preset.name.toUpperCase() == wanted)
            return preset;
    return {};
}

bool PresetStore::selectPresetLocked(int category, int index)
{
    if (!isValidPresetIndexLocked(category, index))
        return false;
    // A copy, so the record stays whole when scanCategory clears the list it came from.
    currentPreset = categories[(size_t)category].presets[(size_t)index];
    return true;
}

bool PresetStore::selectPreset(int category, int index)
{
    const std::lock_guard<std::mutex> guard(lock);
    return selectPresetLocked(category, index);
}

bool PresetStore::selectPresetByName(const juce::String& categoryName, const juce::String& presetName)
{
    const std::lock_guard<std::mutex> guard(lock);
    for (const auto& category : categories)
    {
        if (category.displayName != categoryName)
            continue;
        for (const auto& preset : category.presets)
        {
            if (preset.name == presetName)
            {
                currentPreset = preset;
                return true;
            }
        }
    }

    // Only valid and name change; position and path are still those of the preset before, so valid
    // has to be looked at first.
    currentPreset.valid = false;
    currentPreset.name = presetName;
    return false;
}

bool PresetStore::selectPresetByHash(
    int categoryHash, int presetHash,
    const std::function<bool(const juce::MemoryBlock& payload)>& hasTheseValues)
{
    const std::lock_guard<std::mutex> guard(lock);
    // These pointers into the preset lists hold because the lock is kept and nothing scans before
    // the choice is made.
    std::vector<const PresetInfo*> named;
    for (const auto& category : categories)
    {
        if (category.displayName.hashCode() != categoryHash)
            continue;
        for (const auto& preset : category.presets)
            if (preset.name.hashCode() == presetHash)
                named.push_back(&preset);
    }

    // One preset of that name is the one the state was saved with, whatever was changed
    // after it was loaded. Among several, only the stored values can tell which it was.
    const PresetInfo* chosen = named.size() == 1 ? named.front() : nullptr;
    if (named.size() > 1 && hasTheseValues)
    {
        int matching = 0;
        // hasTheseValues runs with the lock held, so it must not call a store method that locks.
        // The loop does not stop at the first match, since a second one undoes it: two files with
        // equal values give matching 2, and neither is chosen.
        for (const auto* preset : named)
        {
            const auto payload = loadPresetDataLocked(preset->category, preset->index);
            if (payload != nullptr && hasTheseValues(*payload))
            {
                chosen = preset;
                ++matching;
            }
        }
        if (matching != 1)
            chosen = nullptr;
    }
    return chosen != nullptr && selectPresetLocked(chosen->category, chosen->index);
}

PresetInfo PresetStore::getCurrentPreset() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return currentPreset;
}

void PresetStore::invalidateCurrentPreset()
{
    const std::lock_guard<std::mutex> guard(lock);
    currentPreset.valid = false;
}

bool PresetStore::hasNextPresetLocked() const
{
    if (!currentPreset.valid)
        return false;

    // With 3 presets in category 0 and an empty user category 1, n is 2: position (0, 2) passes
    // the first test but meets the second, so there is no next preset, while (0, 1) passes both.
    const int n = (int)categories.size();
    const int c = currentPreset.category;
    const int i = currentPreset.index;
    if (c >= n - 1 && i >= presetCount(n - 1) - 1)
        return false;
    // Only an empty last category is looked ahead to (the user category before the first save).
    if (c == n - 2 && i >= presetCount(c) - 1 && presetCount(n - 1) == 0)
        return false;
    return true;
}

bool PresetStore::hasNextPreset() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return hasNextPresetLocked();
}

PresetInfo PresetStore::selectNextPreset()
{
    const std::lock_guard<std::mutex> guard(lock);
    if (!hasNextPresetLocked())
        return errorRecord();

    const int c = currentPreset.category;
    const int i = currentPreset.index;
    // The last preset of a category leads to the first of the next: with 3 presets in category 0,
    // (0, 2) goes to (1, 0).
    if (i == presetCount(c) - 1)
        selectPresetLocked(c + 1, 0); // an empty next category selects nothing
    else
        selectPresetLocked(c, i + 1);
    return currentPreset;
}

PresetInfo PresetStore::selectPreviousPreset()
{
    const std::lock_guard<std::mutex> guard(lock);
    const int c = currentPreset.category;
    const int i = currentPreset.index;
    if (!currentPreset.valid || (c <= 0 && i <= 0))
        return errorRecord();

    // With 3 presets in category 0, (1, 0) goes back to (0, 2). An empty previous category gives
    // index -1, which the range check rejects, and the unchanged current preset is returned.
    if (i != 0)
        selectPresetLocked(c, i - 1);
    else
        selectPresetLocked(c - 1, presetCount(c - 1) - 1); // an empty previous category selects nothing
    return currentPreset;
}

int PresetStore::getUserCategoryIndex() const
{
    const std::lock_guard<std::mutex> guard(lock);
    for (const auto& category : categories)
        if (category.isUser)
            return category.index;
    return -1;
}

juce::String PresetStore::getPresetName(int category, int index) const
{
    const std::lock_guard<std::mutex> guard(lock);
    if (!isValidPresetIndexLocked(category, index))
        return {};
    return categories[(size_t)category].presets[(size_t)index].name;
}

void PresetStore::setExternalPresetName(const juce::String& fileName)
{
    const std::lock_guard<std::mutex> guard(lock);
    // The old path stays in the record; with valid cleared, a later scan does not match it and
    // bring the old preset back.
    currentPreset.valid = false;
    currentPreset.name = makeDisplayName(fileName, true);
}
