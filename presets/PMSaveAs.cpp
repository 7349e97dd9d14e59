#include "PMSaveAs.h"

#include "PMImages.h"
#include "PMOverlayLayout.h"

#include <BinaryData.h>

PMSaveAs::PMSaveAs(Delegate* newDelegate) : delegate(newDelegate)
{
    labelImage = loadPanelImage("pm_label_presetname2x_png");

    const auto cancel = loadPanelImage("pm_dialog_cancel2x_png");
    cancelButton.setImages(cancel, loadPanelImage("pm_dialog_cancel_down2x_png"), cancel, this,
                           {48.0f, 24.0f});
    saveButton.setImages(loadPanelImage("pm_dialog_save2x_png"), loadPanelImage("pm_dialog_save_down2x_png"),
                         loadPanelImage("pm_dialog_save_disabled2x_png"), this, {56.0f, 24.0f});
    const auto overwrite = loadPanelImage("pm_dialog_overwrite2x_png");
    overwriteButton.setImages(overwrite, loadPanelImage("pm_dialog_overwrite_down2x_png"), overwrite, this,
                              {56.0f, 24.0f});
    addAndMakeVisible(cancelButton);
    addAndMakeVisible(saveButton);
    addAndMakeVisible(overwriteButton);
    addAndMakeVisible(nameInput);

    nameInput.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
    nameInput.setColour(juce::TextEditor::textColourId, juce::Colour(0xff3d3d3d));
    nameInput.setColour(juce::TextEditor::highlightColourId, juce::Colour(0xff3d3d3d));
    nameInput.setColour(juce::TextEditor::highlightedTextColourId, juce::Colour(0xffeeeeee));
    nameInput.setColour(juce::CaretComponent::caretColourId, juce::Colour(0xff3d3d3d));
    nameInput.setColour(juce::TextEditor::outlineColourId, juce::Colour(0));
    nameInput.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0));
    nameInput.setColour(juce::TextEditor::shadowColourId, juce::Colour(0));
    // Before any text: text typed later takes the editor's font, text already there would not.
    nameInput.setFont(
        juce::Font(juce::Typeface::createSystemTypefaceFor(BinaryData::overpassregular_ttf,
                                                           (size_t)BinaryData::overpassregular_ttfSize))
            .withHeight(18.0f));

    nameInput.addListener(this);
}

PMSaveAs::~PMSaveAs()
{
    nameInput.removeListener(this);
}

void PMSaveAs::show(int newCategory, PresetInfo preset, std::unique_ptr<juce::MemoryBlock> state)
{
    category = newCategory;
    pendingState = std::move(state);
    setFailure({});
    // The framework's change notice comes later, and only for a real change: update now.
    nameInput.setText(preset.name, true);
    updateButtons();
}

void PMSaveAs::discardPendingState()
{
    pendingState.reset();
}

void PMSaveAs::updateButtons()
{
    const auto name = nameInput.getText();

    // Code points, not bytes, and spaces count. A name the store would refuse is treated like
    // one too short, so neither button can close the dialog as if it had saved; it is asked
    // first, as it checks that the text is valid UTF-8 before anything counts its characters.
    if (!PresetStore::isSavableName(name) || name.length() < 2)
    {
        saveButton.setButtonEnabled(false);
        saveButton.setVisible(true);
        overwriteButton.setVisible(false);
    }
    else if (delegate != nullptr && delegate->nameExists(category, name))
    {
        saveButton.setButtonEnabled(false);
        saveButton.setVisible(false);
        overwriteButton.setVisible(true);
    }
    else
    {
        saveButton.setButtonEnabled(true);
        saveButton.setVisible(true);
        overwriteButton.setVisible(false);
    }
}

void PMSaveAs::confirm()
{
    // The block leaves the dialog for the length of the call: the delegate removes the dialog
    // (and could destroy it) before it returns, and the block must outlive that either way.
    auto state = std::move(pendingState);
    const int target = category;
    const auto name = nameInput.getText();
    if (delegate == nullptr)
        return;
    const SafePointer<PMSaveAs> alive(this);
    const auto result = delegate->saveAsConfirmed(target, name, state.get());
    if (alive == nullptr || result.wasOk())
        return;

    // Nothing was saved: the dialog stays with its block for another try, and says why.
    pendingState = std::move(state);
    setFailure(result.getErrorMessage());
}

void PMSaveAs::setFailure(const juce::String& reason)
{
    if (failure == reason)
        return;
    failure = reason;
    repaint();
}

void PMSaveAs::cancel()
{
    pendingState.reset();
    if (delegate != nullptr)
        delegate->saveAsCancelled();
}

void PMSaveAs::buttonClicked(PMSimpleButton* button)
{
    if (button == &saveButton || button == &overwriteButton)
        confirm();
    else if (button == &cancelButton)
        cancel();
}

void PMSaveAs::textEditorTextChanged(juce::TextEditor&)
{
    // The reason was about the name as it was.
    setFailure({});
    updateButtons();
}

// Return saves only where Save itself could be clicked: never as Overwrite. The field reports
// keys through the message queue, so a second Return typed before the first closed the dialog
// arrives after it; only an open dialog (one with a parent) answers keys.
void PMSaveAs::textEditorReturnKeyPressed(juce::TextEditor&)
{
    if (getParentComponent() != nullptr && saveButton.isVisible() && saveButton.isButtonEnabled())
        confirm();
}

void PMSaveAs::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (getParentComponent() != nullptr)
        cancel();
}

void PMSaveAs::paint(juce::Graphics& g)
{
    const auto layout = pmoverlay::saveAsLayout(getWidth(), getHeight());
    pmoverlay::paintSaveAsPlate(g, layout, labelImage);

    // One line under the box, as wide as the dialog allows, cut short with an ellipsis.
    if (failure.isNotEmpty())
    {
        g.setColour(juce::Colour(0xffff8a7a));
        g.setFont(nameInput.getFont().withHeight(14.0f));
        g.drawText(
            failure,
            juce::Rectangle<float>(8.0f, layout.box.getBottom() + 6.0f, (float)getWidth() - 16.0f, 18.0f),
            juce::Justification::centred, true);
    }
}

void PMSaveAs::resized()
{
    const auto layout = pmoverlay::saveAsLayout(getWidth(), getHeight());
    nameInput.setBounds(layout.nameInput);
    saveButton.setBounds(layout.saveButton);
    overwriteButton.setBounds(layout.saveButton);
    cancelButton.setBounds(layout.cancelButton);
}
