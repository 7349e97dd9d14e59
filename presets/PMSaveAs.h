#pragma once

#include "HostKeyboardFocus.h"
#include "PMSimpleButton.h"

#include <PresetStore.h>

#include <memory>

// The name field of the save-as dialog: a one-line text editor that has the host's keyboard
// while it is edited.
class PMTextInput : public HostKeyboardTextEditor
{
public:
    PMTextInput() : HostKeyboardTextEditor(juce::String(), 0) {}
};

// The dialog in which the user names a new user preset: a dimmed layer with a box holding
// the name field, Cancel, and Save or Overwrite, whichever applies to the typed name. It
// checks the name as it is typed and writes nothing itself: its delegate saves, and shows
// and removes the dialog.
//
// While open it owns the state block to be saved. The block is freed exactly once: after the
// delegate has saved it on Save or Overwrite, before it is told of Cancel or Escape, by
// discardPendingState, or with the dialog. A save that failed leaves the dialog open with its
// block, and a line under the box gives the reason until the name is changed or the user
// tries again. Message thread only.
class PMSaveAs : public juce::Component, public PMSimpleButton::Delegate, public juce::TextEditor::Listener
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() {}
        // Whether saving under this name would replace a preset that category holds: Overwrite
        // is offered then, and Save otherwise.
        virtual bool nameExists(int category, juce::String name) = 0;
        virtual void saveAsCancelled() = 0;
        // Save state under name in category; on success the delegate removes the dialog. The
        // block stays the dialog's and is intact for the whole call, even when the delegate
        // removes or destroys the dialog meanwhile; it is null when show was given none. The
        // delegate may change it but must not keep it, and leaves it as it was when it fails.
        virtual juce::Result saveAsConfirmed(int category, juce::String name, juce::MemoryBlock* state) = 0;
    };

    explicit PMSaveAs(Delegate* newDelegate);
    ~PMSaveAs() override;

    // Prepares the dialog for a save into category: the field shows the preset's name, and the
    // dialog takes over state (a block still pending from before is freed). Neither shows the
    // dialog nor moves the keyboard focus.
    void show(int newCategory, PresetInfo preset, std::unique_ptr<juce::MemoryBlock> state);

    // Frees a pending block without telling the delegate: for an owner that closes the dialog
    // some other way than through its buttons.
    void discardPendingState();
    bool hasPendingState() const { return pendingState != nullptr; }
    // Why the last save failed; empty when it did not.
    const juce::String& getFailure() const { return failure; }

    // Offers Save or Overwrite for the typed name.
    void updateButtons();

    void buttonClicked(PMSimpleButton* button) override;
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    friend struct PresetPanelInspector; // the panel tests look inside

    void confirm();
    void cancel();
    void setFailure(const juce::String& reason);

    juce::Image labelImage;
    PMTextInput nameInput;
    Delegate* delegate; // not owned
    std::unique_ptr<juce::MemoryBlock> pendingState;
    PMSimpleButton cancelButton;
    PMSimpleButton saveButton;
    PMSimpleButton overwriteButton;
    int category = 0;
    juce::String failure;
};
