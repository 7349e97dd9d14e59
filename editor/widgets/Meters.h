#pragma once

#include "PilkEditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One vertical column of LED pictures showing a level in dB: green at the bottom, yellow above,
// red at the top. Each LED has its own threshold and lights once the level exceeds it by more
// than 2 dB. The owner writes numLeds and levelDb and repaints; the column takes no mouse input.
class Meters : public juce::Component
{
public:
    Meters();

    // Threshold of LED i (0 at the bottom) in dB; the colour follows the threshold.
    static float thresholdDb(int i, int numLeds);
    bool isLit(int i) const;
    // Where LED i (0 at the bottom) is drawn: LED 0 at the bottom edge, the last one at the top.
    juce::Rectangle<float> ledBounds(int i) const;

    void paint(juce::Graphics& g) override;
    void resized() override {}

    float ledSize = pilklayout::ledSize;
    int numLeds = 0;
    float levelDb = -100.0f;

private:
    juce::Image ledImages[3];
    juce::Image offImage;
};
