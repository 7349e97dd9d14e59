#pragma once

#include "EComponent.h"

#include <vector>

// A switch with a fixed number of positions, one picture of the whole switch per position.
// Position p is stored as the value p / numPositions. In position mode the release picks the
// position under the mouse (the width is split evenly, left to right); in toggle mode a click
// inside alternates between the first two positions.
class OMMultiSwitch : public EComponent
{
public:
    void setup(int newParamIndex, const char* const* imageBaseNames, int count, OMUICallback* newCallback);

    // The position shown for the current value: the lower one for a value between two.
    int getShownPosition() const;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override {}

    bool toggleMode = false; // set by the owner after setup

private:
    int positionFor(float fraction) const;
    void select(int position);
    void drawPosition(juce::Graphics& g, int position);

    int numPositions = 0;
    std::vector<juce::Image> images;
    bool pressed = false;
    juce::Point<int> currentMousePosition;
};
