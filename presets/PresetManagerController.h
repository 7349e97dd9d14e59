#pragma once

#include "PMStyle.h"
#include "PresetFileChooser.h"
#include "PresetManagerView.h"

#include <PresetStore.h>

#include <memory>

// Ties the preset manager to the plug-in: it loads stored presets into the plug-in, hands out
// the current state for saving, imports and exports single preset files, deletes user
// presets, and shows the current preset's category again when asked (refresh). An import, an
// export or a delete that fails says why in the view's message line. It reaches the plug-in's
// state only through its PresetDataProvider, the editor. Message thread only.
class PresetManagerController : public PresetManagerView::Delegate
{
public:
    // The plug-in's side, as the editor offers it.
    class PresetDataProvider
    {
    public:
        virtual ~PresetDataProvider() {}
        // The plug-in's current preset payload (the 60-byte state block), the caller's.
        virtual std::unique_ptr<juce::MemoryBlock> getState() = 0;
        // Applies a preset payload; the bytes stay the caller's.
        virtual void setState(const void* data, int size) = 0;
        // The component that hosts the overlay; asked once, when the controller is built.
        virtual juce::Component* getOwnerComponent() = 0;
    };

    // fileChooser answers the import and export dialogs; by default the framework's
    // asynchronous chooser.
    PresetManagerController(PresetStore* store, PresetDataProvider* provider, PMStyle style,
                            std::unique_ptr<PresetFileChooser> fileChooser = nullptr);
    ~PresetManagerController() override;

    // Shows the category of the store's current preset, valid or not.
    void refresh();

    bool loadPreset(int category, int index) override;
    std::unique_ptr<juce::MemoryBlock> getStateForSave() override;
    // Both return at once; the work is done when the user has chosen a file.
    void importPreset() override;
    void exportPreset() override;
    void deletePreset(int category, int index) override;

    PresetManagerView& getView() { return view; }

private:
    // Reads the file and, when the store accepts it as a preset, applies it and names the
    // current state after it. A file that is not a regular file of at most a preset file's
    // largest size is refused before it is read. Nothing changes for a refused file but the
    // message that says why.
    void importFile(const juce::File& file);

    PresetDataProvider* provider; // not owned
    PresetStore* store;           // not owned
    PresetManagerView view;
    // Last, so it goes first: an open dialog closes before the view it reports to does.
    std::unique_ptr<PresetFileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE(PresetManagerController)
};
