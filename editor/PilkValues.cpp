/*
 * Turns presses, drags, wheel turns and double-clicks into changes of three values, and paints
 * those values as an outline mirrored about the centre line. Hit testing and painting both take
 * their zones from geometry(), so a click lands in the zone as drawn. User changes are stored in
 * zoneValue and then reported through callback; setValueFor stores without reporting, so a value
 * pushed in by the owner does not come back as an edit. Zones count from 1 and the arrays from 0,
 * hence the zone - 1 indexing.
 */
#include "PilkValues.h"

#include "SharedFontSet.h"

pilklayout::ValueZones PilkValues::geometry() const
{
    return pilklayout::valueZones((float)getWidth(), leftFraction, middleFraction, transitionFraction);
}

PilkValues::Zone PilkValues::zoneAt(int x) const
{
    // The boundaries lie in the middle of the transitions between the flat parts.
    const auto geo = geometry();
    const float fx = (float)x;
    // At a width of 748 with the default fractions the boundaries are 187 + 48.62 = 235.62 and 561
    // - 48.62 = 512.38, so x = 235 is left and x = 236 middle.
    if (fx < geo.leftBoundary())
        return leftZone;
    if (fx < geo.rightBoundary())
        return middleZone;
    return rightZone;
}

// Gives 0 for an index no zone serves. If two zones share an index the leftmost answers, while
// setValueFor writes both.
float PilkValues::getValueFor(int paramIndex_)
{
    for (int z = 0; z < 3; ++z)
        if (zoneParameter[z] == paramIndex_)
            return zoneValue[z];
    return 0.0f;
}

void PilkValues::setValueFor(int paramIndex_, float v)
{
    for (int z = 0; z < 3; ++z)
        if (zoneParameter[z] == paramIndex_)
            zoneValue[z] = v;
    repaint();
}

void PilkValues::mouseDown(const juce::MouseEvent& e)
{
    lastMousePosition = {(float)e.x, (float)e.y};
    // Set before the callback check, so a drag moves the zone even when no owner listens.
    activeZone = zoneAt(e.x);
    if (callback == nullptr)
        return;
    const int parameter = zoneParameter[activeZone - 1];
    callback->beginGesture(this, parameter);
    callback->interactionStarted(this, parameter, lastMousePosition);
}

// Needs a real zone: noZone would give index -1. v refers into zoneValue, so the new value is
// stored before the callback hears of it.
void PilkValues::changeZone(Zone zone, float step)
{
    float& v = zoneValue[zone - 1];
    v = clampUnit(v + step);
    if (callback != nullptr)
        callback->valueChanged(this, zoneParameter[zone - 1], v);
}

void PilkValues::mouseDrag(const juce::MouseEvent& e)
{
    // Each event adds only the movement since the last one, so pressing Alt during a drag changes
    // the speed without a jump. Screen y grows downwards: 25 pixels up add 0.25, or 0.025 with
    // Alt.
    float step = (lastMousePosition.y - (float)e.y) * 0.01f;
    if (e.mods.isAltDown())
        step = step * 0.1f;
    lastMousePosition = {(float)e.x, (float)e.y};

    // The zone picked at the press stays in charge however far the mouse wanders sideways.
    if (activeZone != noZone)
        changeZone(activeZone, step);
    repaint();
}

void PilkValues::mouseUp(const juce::MouseEvent&)
{
    if (activeZone != noZone && callback != nullptr)
    {
        const int parameter = zoneParameter[activeZone - 1];
        callback->interactionEnded(this, parameter);
        callback->endGesture(this, parameter);
    }
    activeZone = noZone;
}

void PilkValues::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (callback == nullptr)
        return;

    const Zone zone = zoneAt(e.x);
    const int parameter = zoneParameter[zone - 1];
    float& v = zoneValue[zone - 1];
    v = callback->getDefaultValue(parameter);

    // A gesture of its own: mouseUp has already closed the one the press opened.
    callback->beginGesture(this, parameter);
    callback->interactionStarted(this, parameter, {(float)e.x, (float)e.y});
    callback->valueChanged(this, parameter, v);
    callback->interactionEnded(this, parameter);
    callback->endGesture(this, parameter);
    repaint();
}

void PilkValues::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const float step = wheel.deltaY * (e.mods.isAltDown() ? 0.02f : 0.2f);
    changeZone(zoneAt(e.x), step);
    repaint();
}

void PilkValues::strokeOutlines(juce::Graphics& g, const pilklayout::ValueZones& geo, float a, float b,
                                float c, float thickness) const
{
    const float half = (float)getHeight() * 0.5f;
    const juce::PathStrokeType stroke(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    g.strokePath(pilklayout::valueOutline(geo, half - a, half - b, half - c), stroke);
    g.strokePath(pilklayout::valueOutline(geo, half + a, half + b, half + c), stroke);
}

void PilkValues::paint(juce::Graphics& g)
{
    const auto geo = geometry();
    const float height = (float)getHeight();
    const float half = height * 0.5f;
    const float room = height * 0.5f - 6.0f;

    // At value 0 the left and middle outlines keep a little distance from the centre line, so
    // their zones stay visible; all three reach 95 % of the room at value 1.
    const float aL = (0.9f * zoneValue[0] + 0.05f) * room;
    const float aM = (0.85f * zoneValue[1] + 0.1f) * room;
    const float aR = 0.95f * zoneValue[2] * room;

    const auto ink = juce::Colours::black.withAlpha(0.8f);
    g.setColour(ink);
    strokeOutlines(g, geo, aL, aM, aR, 1.0f);

    if (auto* fonts = SharedFontSet::get())
    {
        fonts->firstFont.setHeight(11.0f);
        g.setFont(fonts->firstFont);
    }

    static const char* const labels[3] = {"INPUT", "SQUEEZE", "OUTPUT"};
    const float amplitudes[3] = {aL, aM, aR};
    const float centres[3] = {geo.leftEdge * 0.5f, geo.width * 0.5f,
                              geo.middleEdge + (geo.width - geo.middleEdge) * 0.5f};

    for (int z = 0; z < 3; ++z)
    {
        // At value 1 and height 215, y is 107.5 - 96.425 = 11.075; a label starting 16 pixels
        // higher would be cut off by the control's top edge.
        const float y = half - amplitudes[z];
        const float cx = centres[z];
        g.fillRect(juce::Rectangle<float>(cx - 20.0f, y + 3.0f, 40.0f, 1.0f));

        // High values leave no room above the outline, so the label moves below the tick.
        if (zoneValue[z] < 0.8f)
            g.drawText(labels[z], juce::Rectangle<int>((int)(cx - 30.0f), (int)(y - 16.0f), 60, 15),
                       juce::Justification::centredBottom, true);
        else
            g.drawText(labels[z], juce::Rectangle<int>((int)(cx - 30.0f), (int)(y + 5.0f), 60, 15),
                       juce::Justification::centredTop, true);
    }

    g.setColour(juce::Colours::black.withAlpha(0.2f));
    for (int k = 1; k <= 3; ++k)
    {
        // Fainter copies at a quarter, half and three quarters of each amplitude, so they spread
        // and close up with the values.
        const float s = (float)k * 0.25f;
        strokeOutlines(g, geo, aL * s, aM * s, aR * s, 0.5f);
    }
}
