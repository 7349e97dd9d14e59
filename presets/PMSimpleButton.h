#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The preset panel's push button, drawn from up to three pictures: normal, pressed and
// disabled. It reports a press and release inside it to its delegate. Its usability is its
// own flag, not the framework's enabled state, and decides both the reaction to the mouse
// and the picture. Message thread only.
class PMSimpleButton : public juce::Component
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() {}
        // A completed click. The delegate may remove the button's owner from its parent, or
        // even destroy it, before it returns.
        virtual void buttonClicked(PMSimpleButton* button) = 0;
    };

    PMSimpleButton() = default;
    ~PMSimpleButton() override;

    // Called once by the owner right after building the button; repaints nothing. Any picture
    // may be invalid. A size with a coordinate of 0 or less fills the whole button.
    void setImages(juce::Image normal, juce::Image down, juce::Image disabled, Delegate* newDelegate,
                   juce::Point<float> newImageSize);

    // Repaints only when the state changes.
    void setButtonEnabled(bool shouldBeEnabled);
    bool isButtonEnabled() const { return buttonEnabled; }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override {}

private:
    friend struct PresetPanelInspector; // the panel tests look inside

    juce::String text; // drawn only without a normal picture
    juce::Image normalImage, downImage, disabledImage;
    juce::Point<float> imageSize;
    Delegate* delegate = nullptr; // not owned; the owner, which outlives the button
    bool buttonEnabled = true;
    bool pressed = false;
};
