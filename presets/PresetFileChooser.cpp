#include "PresetFileChooser.h"

AsyncPresetFileChooser::AsyncPresetFileChooser(juce::String filePatterns) : patterns(std::move(filePatterns))
{
}

// The framework's chooser forgets its callback before it closes its dialog, so nothing calls
// back into an object that is gone.
AsyncPresetFileChooser::~AsyncPresetFileChooser() = default;

void AsyncPresetFileChooser::chooseFileToImport(Answer answer)
{
    launch("Import Preset", juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
           std::move(answer));
}

void AsyncPresetFileChooser::chooseFileToExport(Answer answer)
{
    launch("Export Preset",
           juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
               juce::FileBrowserComponent::warnAboutOverwriting,
           std::move(answer));
}

void AsyncPresetFileChooser::launch(const juce::String& title, int flags, Answer answer)
{
    // The framework's chooser runs one dialog at a time; a second click on Load... or
    // Export... while one is open (the desktop's dialog does not block the plug-in's window)
    // leaves the open one alone.
    if (open)
        return;

    chooser = std::make_unique<juce::FileChooser>(title, juce::File(), patterns, true);
    open = true;
    chooser->launchAsync(flags,
                         [this, answer = std::move(answer)](const juce::FileChooser& finished)
                         {
                             open = false;
                             const juce::File chosen = finished.getResult();
                             if (answer)
                                 answer(chosen);
                         });
}
