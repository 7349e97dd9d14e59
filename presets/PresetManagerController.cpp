#include "PresetManagerController.h"

#include <PresetFolders.h>

PresetManagerController::PresetManagerController(PresetStore* presetStore, PresetDataProvider* dataProvider,
                                                 PMStyle style,
                                                 std::unique_ptr<PresetFileChooser> fileChooser)
    : provider(dataProvider), store(presetStore),
      view(presetStore, dataProvider->getOwnerComponent(), this, style), chooser(std::move(fileChooser))
{
    if (chooser == nullptr)
        chooser = std::make_unique<AsyncPresetFileChooser>("*." + store->extension);
}

PresetManagerController::~PresetManagerController() = default;

void PresetManagerController::refresh()
{
    view.showCategory(store->getCurrentPreset().category);
}

bool PresetManagerController::loadPreset(int category, int index)
{
    const auto block = store->loadPresetData(category, index);
    if (block == nullptr)
        return false;
    provider->setState(block->getData(), (int)block->getSize());
    return true;
}

std::unique_ptr<juce::MemoryBlock> PresetManagerController::getStateForSave()
{
    return provider->getState();
}

void PresetManagerController::deletePreset(int category, int index)
{
    const auto result = store->deleteUserPreset(category, index);
    if (result.wasOk())
        view.showCategory(category);
    else
        view.showMessage("Delete failed: " + result.getErrorMessage());
}

void PresetManagerController::importPreset()
{
    // The chooser is the controller's and never answers once destroyed, so this cannot
    // outlive the answer.
    chooser->chooseFileToImport(
        [this](const juce::File& file, const juce::String& failure)
        {
            if (failure.isNotEmpty())
                view.showMessage("Import failed: " + failure);
            else if (file != juce::File())
                importFile(file);
        });
}

void PresetManagerController::importFile(const juce::File& file)
{
    // Through the store's own reader: only a regular file no larger than a preset file can
    // be, opened without waiting, is read at all.
    juce::String failure;
    const auto data = store->getFolders().loadFile(file.getFullPathName(), &failure);
    if (data == nullptr)
    {
        view.showMessage("Import failed: " + failure);
        return;
    }
    const auto block = PresetStore::parsePresetData(data->getData(), (int)data->getSize());
    if (block == nullptr)
    {
        view.showMessage("Import failed: not a preset file");
        return;
    }

    provider->setState(block->getData(), (int)block->getSize());
    // Named after the file, not valid: no stored preset holds these values.
    store->setExternalPresetName(file.getFileName());
    view.updateDisplay(store->getCurrentPreset());
    view.getPresetsList().setSelectedIndex(-1);
}

void PresetManagerController::exportPreset()
{
    // The state as it is when the user asks, not when the dialog closes.
    std::shared_ptr<juce::MemoryBlock> presetFile = provider->getState();
    if (presetFile == nullptr)
        return;
    PresetStore::addPresetHeader(*presetFile);
    // Written beside the chosen file and moved over it: a failed write leaves a file that was
    // there as it was, never cut short or with the new bytes appended. The name is the one the
    // dialog returned; no extension is added.
    chooser->chooseFileToExport(
        [this, presetFile](const juce::File& file, const juce::String& failure)
        {
            const auto result = failure.isNotEmpty()   ? juce::Result::fail(failure)
                                : file != juce::File() ? replaceFileWithData(file, *presetFile)
                                                       : juce::Result::ok();
            if (result.failed())
                view.showMessage("Export failed: " + result.getErrorMessage());
        });
}
