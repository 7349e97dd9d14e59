#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small dark box that shows the value being edited. It fades in while shown is set and out
// after it is cleared, one step per call of fadeStep; it never takes the mouse. Its text uses
// the shared font set, which must exist while it paints.
class OMChangeView : public juce::Component
{
public:
    OMChangeView();

    void setText(const juce::String& newText);
    void fadeStep();

    void paint(juce::Graphics& g) override;
    void resized() override {}

    bool shown = false; // set by the owner while an interaction lasts

private:
    juce::String text;
    float fade = 0.0f;
};
