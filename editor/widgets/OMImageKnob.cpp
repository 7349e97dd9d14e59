/*
 * Turns mouse input into a value between 0 and 1, reports it through the callback and draws the
 * picture at the matching angle. Press, drag and release form one gesture, with lastMousePosition
 * carrying the reference point from one event to the next. Double-click sends a whole gesture by
 * itself, while the wheel sends only the value change.
 */
#include "OMImageKnob.h"

#include "OMImages.h"
#include "PilkEditorLayout.h"

void OMImageKnob::setup(int newParamIndex, const char* imageBaseName, OMUICallback* newCallback)
{
    paramIndex = newParamIndex;
    callback = newCallback;
    disabled = false;
    knobImage = loadScaledImage(imageBaseName);
}

float OMImageKnob::angleForValue(float v)
{
    return pilklayout::knobAngle(v);
}

void OMImageKnob::mouseEnter(const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->mouseEntered(this, paramIndex);
    repaint();
}

void OMImageKnob::mouseExit(const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->mouseExited(this, paramIndex);
    repaint();
}

void OMImageKnob::mouseDown(const juce::MouseEvent& e)
{
    if (!acceptsPointer())
        return;

    // The first drag event measures from here; without it the movement would start from the
    // previous drag's last point.
    lastMousePosition = e.getMouseDownPosition();

    if (callback != nullptr)
    {
        callback->beginGesture(this, paramIndex);
        callback->interactionStarted(this, paramIndex, {0.0f, 0.0f});
    }
}

void OMImageKnob::mouseDrag(const juce::MouseEvent& e)
{
    if (!acceptsPointer())
        return;

    // Relative: only the vertical movement since the last event counts, so a knob never jumps
    // to where it was grabbed.
    float d = (float)(e.y - lastMousePosition.y) * 0.45f;
    // Alt makes the drag ten times finer.
    if (e.mods.isAltDown())
        d = d * 0.1f;
    lastMousePosition = {e.x, e.y};

    // Upward movement makes d negative and so raises the value: 10 pixels up on a knob 100 high
    // add 4.5 / 100 = 0.045. Heights below 60 count as 60, which keeps small knobs from turning
    // too fast and rules out a division by zero.
    value = clampUnit(value - d / juce::jmax(60.0f, (float)getHeight()));

    if (callback != nullptr)
        callback->valueChanged(this, paramIndex, value);
    repaint();
}

void OMImageKnob::mouseUp(const juce::MouseEvent&)
{
    if (!acceptsPointer())
        return;

    if (callback != nullptr)
    {
        // Closes in the reverse order of mouseDown, so the interaction stays nested inside the
        // gesture.
        callback->interactionEnded(this, paramIndex);
        callback->endGesture(this, paramIndex);
    }
}

void OMImageKnob::mouseDoubleClick(const juce::MouseEvent&)
{
    if (!isEnabled() || callback == nullptr)
        return;

    value = callback->getDefaultValue(paramIndex);

    callback->beginGesture(this, paramIndex);
    callback->interactionStarted(this, paramIndex, {0.0f, 0.0f});
    callback->valueChanged(this, paramIndex, value);
    callback->interactionEnded(this, paramIndex);
    callback->endGesture(this, paramIndex);
    repaint();
}

void OMImageKnob::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!isEnabled())
        return;

    // A deltaY of 0.5 moves the value by 0.1, or by 0.01 with Alt.
    const double step = (double)wheel.deltaY * (e.mods.isAltDown() ? 0.02 : 0.2);
    value = clampUnit((float)((double)value + step));

    if (callback != nullptr)
        callback->valueChanged(this, paramIndex, value);
    repaint();
}

void OMImageKnob::paint(juce::Graphics& g)
{
    drawImageRotatedInRect(g, knobImage, getLocalBounds().toFloat(), disabled ? 0.5f : 1.0f,
                           angleForValue(value));
}

void OMImageKnob::setValue(float v)
{
    EComponent::setValue(v, true);
}

// The index is ignored, so this does the same as the one-argument setValue.
void OMImageKnob::setValueFor(int, float v)
{
    EComponent::setValue(v, true);
}
