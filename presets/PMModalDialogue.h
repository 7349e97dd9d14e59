#pragma once

#include "PMSimpleButton.h"

// A yes/no question over the preset manager: a dimmed layer with a box holding a title, a
// one-line message, Cancel and Delete. It carries two values for its caller and hands them
// back with the answer. It shows itself in its parent and removes itself once answered; it
// answers to its buttons only, not to keys. Message thread only.
class PMModalDialogue : public juce::Component, public PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() {}
        // confirmed: Delete (true) or Cancel (false); valueA and valueB as given to show.
        virtual void dialogueFinished(int dialogueId, bool confirmed, int valueA, int valueB) = 0;
    };

    PMModalDialogue(juce::Component* newParentView, Delegate* newDelegate);
    ~PMModalDialogue() override;

    // Sets the texts and adds the dialog to the parent as its topmost child.
    void show(juce::String title, juce::String message, int newValueA, int newValueB);

    void buttonClicked(PMSimpleButton* button) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    friend struct PresetPanelInspector; // the panel tests look inside

    int valueA = 0;
    int valueB = 0;
    int dialogueId = 0; // the only confirm dialog there is
    juce::Label titleLabel;
    juce::Label messageLabel;
    PMSimpleButton deleteButton;
    PMSimpleButton cancelButton;
    juce::Font labelFont;
    juce::Component* parentView; // not owned
    Delegate* delegate;          // not owned
};
