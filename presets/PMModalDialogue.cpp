/*
 * Asks for a confirmation and hands the answer to the delegate together with the two numbers that
 * came with the question. A call to show stores the numbers and texts and attaches the dialog to
 * its parent; a click on either button reports and then detaches it. The object survives its own
 * closing, so one instance can be shown repeatedly. It never sets its own bounds: the owner has to
 * size it.
 */
#include "PMModalDialogue.h"

#include "PMImages.h"
#include "PMOverlayLayout.h"

#include <BinaryData.h>

PMModalDialogue::PMModalDialogue(juce::Component* newParentView, Delegate* newDelegate)
    : titleLabel(juce::String(), juce::String()), messageLabel(juce::String(), juce::String()),
      labelFont(juce::Typeface::createSystemTypefaceFor(BinaryData::overpassregular_ttf,
                                                        (size_t)BinaryData::overpassregular_ttfSize)),
      parentView(newParentView), delegate(newDelegate)
{
    // The same size as the button rectangles in confirmLayout.
    const juce::Point<float> buttonSize{48.0f, 24.0f};
    const auto deleteImage = loadPanelImage("pm_dialog_delete2x_png");
    deleteButton.setImages(deleteImage, loadPanelImage("pm_dialog_delete_down2x_png"), deleteImage, this,
                           buttonSize);
    const auto cancelImage = loadPanelImage("pm_dialog_cancel2x_png");
    cancelButton.setImages(cancelImage, loadPanelImage("pm_dialog_cancel_down2x_png"), cancelImage, this,
                           buttonSize);
    addAndMakeVisible(deleteButton);
    addAndMakeVisible(cancelButton);

    titleLabel.setFont(labelFont.withHeight(22.0f));
    messageLabel.setFont(labelFont.withHeight(16.0f));
    titleLabel.setJustificationType(juce::Justification::centred);
    messageLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(titleLabel);
    addAndMakeVisible(messageLabel);
}

PMModalDialogue::~PMModalDialogue() = default;

void PMModalDialogue::show(juce::String title, juce::String message, int newValueA, int newValueB)
{
    valueA = newValueA;
    valueB = newValueB;
    titleLabel.setText(title, juce::dontSendNotification);
    messageLabel.setText(message, juce::dontSendNotification);

    if (parentView == nullptr)
        return;
    // Adding a child this way leaves its visibility alone, so it is switched on separately.
    setVisible(true);
    parentView->addChildComponent(this);
    // Passing false raises the dialog without taking the keyboard focus.
    toFront(false); // also when it was a child already
}

void PMModalDialogue::buttonClicked(PMSimpleButton* button)
{
    if (button != &deleteButton && button != &cancelButton)
        return;

    // The delegate hears the answer while the dialog is still shown, and may tear the whole
    // overlay down before it returns.
    const SafePointer<PMModalDialogue> alive(this);
    if (delegate != nullptr)
        delegate->dialogueFinished(dialogueId, button == &deleteButton, valueA, valueB);
    // The safe pointer turns null if the delegate destroyed the dialog, and then no member may be
    // read, parentView included.
    if (alive == nullptr)
        return;

    // This only detaches the dialog; it deletes nothing.
    if (parentView != nullptr)
        parentView->removeChildComponent(this);
}

void PMModalDialogue::paint(juce::Graphics& g)
{
    pmoverlay::paintPlate(g, pmoverlay::confirmLayout(getWidth(), getHeight()).box);
}

void PMModalDialogue::resized()
{
    // The same layout that paint uses, so the parts stay on the box. At 400 by 300 the box starts
    // at (75, 90), both buttons at y = 176, Cancel at x = 209 and Delete at x = 267, 10 pixels
    // apart.
    const auto layout = pmoverlay::confirmLayout(getWidth(), getHeight());
    deleteButton.setBounds(layout.deleteButton);
    cancelButton.setBounds(layout.cancelButton);
    titleLabel.setBounds(layout.title);
    messageLabel.setBounds(layout.message);
}
