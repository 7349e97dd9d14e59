#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Where the editor's children lie in its 1024 x 335 design, what the artwork generator paints
// around them, and the laws by which the LED columns, the knobs and the value control show their
// values. The editor places its children and its own pictures by it and its widgets draw by its
// laws; the artwork generator, which is built on the framework's graphics alone, without the
// shared code that embeds its pictures, paints the background and its review sheet by it too,
// so the pictures fit the editor wherever a child moves.
namespace pilklayout
{
// The design: the background picture's size, and the editor's.
constexpr int designWidth = 1024;
constexpr int designHeight = 335;

// The children at the editor's own size, in pixels of the design. At any other size the editor
// moves them all by the origin that centres the design.
inline const juce::Rectangle<int> valueControl{138, 35, 748, 215};
// Under the value control, 3 pixels lower and 6 shorter: both share one centre line.
inline const juce::Rectangle<int> signalView{138, 38, 748, 209};
inline const juce::Rectangle<int> inputMeterLeft{110, 54, 5, 177};
inline const juce::Rectangle<int> inputMeterRight{115, 54, 5, 177};
inline const juce::Rectangle<int> outputMeterLeft{904, 54, 5, 177};
inline const juce::Rectangle<int> outputMeterRight{909, 54, 5, 177};
inline const juce::Rectangle<int> bassKnob{620, 275, 36, 36};
inline const juce::Rectangle<int> midKnob{680, 275, 36, 36};
inline const juce::Rectangle<int> trebleKnob{740, 275, 36, 36};
inline const juce::Rectangle<int> mixKnob{40, 161, 36, 36};
inline const juce::Rectangle<int> makeUpKnob{953, 162, 36, 36};
inline const juce::Rectangle<int> bypassSwitch{8, 7, 34, 34};
inline const juce::Rectangle<int> lookaheadSwitch{29, 104, 56, 31};
// Left to right: Attack, Ratio, Release.
inline const juce::Rectangle<int> attackSwitch{145, 278, 74, 31};
inline const juce::Rectangle<int> ratioSwitch{250, 278, 74, 31};
inline const juce::Rectangle<int> releaseSwitch{355, 278, 74, 31};
inline const juce::Rectangle<int> maximizeSwitch{943, 102, 56, 31};
inline const juce::Rectangle<int> brickwallSwitch{943, 278, 56, 31};
inline const juce::Rectangle<int> versionLabel{42, 31, 78, 14};
// The preset side: the bar, and the preset manager's overlay while it is open.
inline const juce::Rectangle<int> presetBar{387, 13, 247, 23};
inline const juce::Rectangle<int> presetManager{330, 0, 370, 335};

// The make-up knob's back plate, which the editor paints behind the knob.
inline const juce::Rectangle<int> makeUpPlate{932, 149, 64, 66};

// What the artwork generator paints into the background around the children: the display's
// screen under the bar display and the value control (below the preset bar, holding all that the
// outlines reach), the wells the meter columns stand in, and the titles over the switch and the
// tone knob groups.
inline const juce::Rectangle<int> screen{133, 40, 758, 212};
inline const juce::Rectangle<int> inputMeterWell = inputMeterLeft.getUnion(inputMeterRight).expanded(3, 4);
inline const juce::Rectangle<int> outputMeterWell = outputMeterLeft.getUnion(outputMeterRight).expanded(3, 4);
inline const juce::Rectangle<int> dynamicsTitle{143, 258, 290, 8};
inline const juce::Rectangle<int> toneTitle{606, 258, 184, 8};

// The LED columns: each of the editor's columns has 34 square LEDs of 4 pixels.
constexpr int meterLeds = 34;
constexpr float ledSize = 4.0f;

// The threshold of LED i of a column of count LEDs (0 at the bottom), in dB, in single
// precision. The square root packs the LEDs closer together towards the top, where the detail
// matters.
inline float ledThresholdDb(int i, int count)
{
    return std::pow((float)i / (float)count, 0.5f) * 105.0f - 100.0f;
}

// An LED lights once the level exceeds its threshold by more than 2 dB; at the meters' floor of
// -100 dB none does.
inline bool ledLit(float levelDb, float thresholdDb)
{
    return levelDb - 2.0f > thresholdDb && levelDb > -99.9f;
}

// The colour follows the LED's threshold, not the level.
enum class LedColour
{
    green,
    yellow,
    red
};

inline LedColour ledColour(float thresholdDb)
{
    if (thresholdDb > -3.0f)
        return LedColour::red;
    if (thresholdDb > -13.0f)
        return LedColour::yellow;
    return LedColour::green;
}

// The lit-LED law turned round, for the scale beside the columns: how many LEDs a level lights,
// as a fraction; every LED below it is lit, the next one not.
inline float ledsLitBy(float levelDb, int count)
{
    return (float)count * std::pow((levelDb - 2.0f + 100.0f) / 105.0f, 2.0f);
}

// Where LED i of a column of count LEDs lies (i may fall between two): LED 0 at the column's
// bottom edge, the last one at its top edge, the space between them growing with the height; a
// single LED sits at the bottom edge.
inline juce::Rectangle<float> ledArea(juce::Rectangle<float> column, float i, float size, int count)
{
    const float spacing = count > 1 ? (column.getHeight() - size) / (float)(count - 1) : 0.0f;
    return {column.getX(), column.getBottom() - i * spacing - size, size, size};
}

// The knob's law: the angle its picture is turned by for a value, in radians, clockwise on
// screen: -135 degrees at 0, upright at 0.5, +135 degrees at 1. Worked out in double precision
// and then rounded: the pixels of the turned picture depend on its last bit.
inline float knobAngle(float value)
{
    return (float)((double)value * juce::MathConstants<double>::pi * 1.5 - 2.356194490192345);
}

// The value control's three zones across its width: the left zone's right edge, the middle
// zone's right edge and the width of each transition between two, from the fractions of the
// width the control keeps. A press picks a zone by the middles of the transitions; a position on
// a boundary belongs to the zone on its right.
constexpr float leftZoneFraction = 0.25f;
constexpr float middleZoneFraction = 0.5f;
constexpr float zoneTransitionFraction = 0.13f;

struct ValueZones
{
    float width, leftEdge, middleEdge, transition;

    float leftBoundary() const { return leftEdge + transition * 0.5f; }
    float rightBoundary() const { return middleEdge - transition * 0.5f; }
};

inline ValueZones valueZones(float width, float leftFraction = leftZoneFraction,
                             float middleFraction = middleZoneFraction,
                             float transitionFraction = zoneTransitionFraction)
{
    return {width, width * leftFraction, width * middleFraction + width * leftFraction,
            width * transitionFraction};
}

// One side of the value control's outline, at heights yA, yB and yC over the left, middle and
// right zones: flat in each zone, with a cubic curve through each transition.
inline juce::Path valueOutline(const ValueZones& zones, float yA, float yB, float yC)
{
    const float xL = zones.leftEdge;
    const float xM = zones.middleEdge;
    const float t = zones.transition;

    juce::Path p;
    p.startNewSubPath(0.0f, yA);
    p.lineTo(xL, yA);
    p.cubicTo(xL + 0.33f * t, yA, xL + 0.66f * t, yB, xL + t, yB);
    p.lineTo(xM - t, yB);
    p.cubicTo(xM - t + 0.33f * t, yB, xM - t + 0.66f * t, yC, xM, yC);
    p.lineTo(zones.width, yC);
    return p;
}
} // namespace pilklayout
