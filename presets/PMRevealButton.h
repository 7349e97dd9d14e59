#pragma once

#include "PMSimpleButton.h"
#include "PMStyle.h"

#include <PresetStore.h>

// The preset bar: the current preset's name between a left and a right arrow. The arrows
// step to the previous and next preset, a click anywhere else on the bar opens the preset
// manager. It decides nothing itself: it reports the gestures to its delegate and asks it
// whether the arrows may be used. Message thread only.
class PMRevealButton : public juce::Component, public PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() {}
        virtual void revealClicked() = 0;
        virtual void nextClicked() = 0;
        virtual void previousClicked() = 0;
        virtual bool hasNext() = 0;
        virtual bool hasPrevious() = 0;
    };

    PMRevealButton(Delegate* newDelegate, PMStyle newStyle);
    ~PMRevealButton() override;

    // Shows preset (only its name and valid flag are read), asks the delegate which arrows may
    // be used and repaints, even when nothing changed.
    void setPreset(PresetInfo newPreset);
    void setArrowStates(bool previousEnabled, bool nextEnabled);

    void buttonClicked(PMSimpleButton* button) override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    friend struct PresetPanelInspector; // the panel tests look inside

    PMStyle style;
    bool pressed = false;
    Delegate* delegate; // not owned
    PresetInfo preset;
    PMSimpleButton previousButton;
    PMSimpleButton nextButton;
};
