#pragma once

#include "EComponent.h"
#include "PilkEditorLayout.h"

// The wide control over the bar display that edits three parameters, one per zone: input gain
// on the left ("INPUT"), threshold in the middle ("SQUEEZE"), output gain on the right
// ("OUTPUT"). It draws an outline mirrored about the centre line whose distance from it shows
// each zone's value, with smooth transitions between zones. Vertical drags, the wheel and a
// double-click (default value) change the zone under the mouse. The base's single value and
// parameter index are not used; the owner sets callback and moves the zones with setValueFor.
class PilkValues : public EComponent
{
public:
    enum Zone
    {
        noZone = 0,
        leftZone = 1,
        middleZone = 2,
        rightZone = 3
    };

    // The zone a mouse position at x falls in; a boundary belongs to the zone on its right.
    Zone zoneAt(int x) const;

    float getValueFor(int paramIndex) override;
    void setValueFor(int paramIndex, float v) override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;

    // Parameter index served by the left, middle and right zone.
    int zoneParameter[3] = {0, 1, 2};

private:
    pilklayout::ValueZones geometry() const;
    void strokeOutlines(juce::Graphics& g, const pilklayout::ValueZones& geo, float a, float b, float c,
                        float thickness) const;
    void changeZone(Zone zone, float step);

    juce::Point<float> lastMousePosition;
    Zone activeZone = noZone;
    float zoneValue[3] = {0.8f, 0.5f, 0.9f};
    float leftFraction = pilklayout::leftZoneFraction;
    float middleFraction = pilklayout::middleZoneFraction;
    float transitionFraction = pilklayout::zoneTransitionFraction;
};
