#pragma once

#include "EComponent.h"

// A rotary control drawn from one picture turned through 270 degrees with the value. Vertical
// drags and the wheel change the value, a double-click restores the parameter's default.
class OMImageKnob : public EComponent
{
public:
    // Call once before the knob is shown: the mouse handlers rely on the callback.
    void setup(int newParamIndex, const char* imageBaseName, OMUICallback* newCallback);

    // Angle of the picture for a value: -135 degrees at 0, upright at 0.5, +135 degrees at 1.
    static float angleForValue(float v);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override {}

    using EComponent::setValue;
    void setValue(float v) override;
    void setValueFor(int paramIndex, float v) override;

    // The knob's own lock: while set, press, drag and release are ignored and the picture is
    // drawn at half opacity. Double-click and wheel still work.
    bool disabled = false;

private:
    bool acceptsPointer() const { return !disabled && isEnabled(); }

    juce::Image knobImage;
    juce::Point<int> lastMousePosition;
};
