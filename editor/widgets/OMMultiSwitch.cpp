#include "OMMultiSwitch.h"

#include "OMImages.h"

void OMMultiSwitch::setup(int newParamIndex, const char* const* imageBaseNames, int count,
                          OMUICallback* newCallback)
{
    pressed = false;
    paramIndex = newParamIndex;
    callback = newCallback;
    numPositions = count;
    for (int i = 0; i < count; ++i)
        images.push_back(loadScaledImage(imageBaseNames[i]));
}

// Whole part of fraction × numPositions, limited to the positions there are. Written so that
// a NaN or a huge value never reaches the integer conversion.
int OMMultiSwitch::positionFor(float fraction) const
{
    const float scaled = fraction * (float)numPositions;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= (float)(numPositions - 1))
        return juce::jmax(0, numPositions - 1);
    return (int)scaled;
}

int OMMultiSwitch::getShownPosition() const
{
    return positionFor(value);
}

void OMMultiSwitch::mouseDown(const juce::MouseEvent& e)
{
    pressed = true;
    currentMousePosition = {e.x, e.y};
    repaint();
}

void OMMultiSwitch::mouseDrag(const juce::MouseEvent& e)
{
    currentMousePosition = {e.x, e.y};
    repaint();
}

void OMMultiSwitch::select(int position)
{
    setValue((float)position / (float)numPositions, true);
    callback->beginGesture(this, paramIndex);
    callback->valueChanged(this, paramIndex, value);
    callback->endGesture(this, paramIndex);
}

void OMMultiSwitch::mouseUp(const juce::MouseEvent& e)
{
    pressed = false;

    if (callback == nullptr || numPositions < 1)
    {
        repaint();
        return;
    }

    if (toggleMode)
    {
        if (e.x >= 0 && e.x < getWidth() && e.y >= 0 && e.y < getHeight())
            select((getShownPosition() + 1) % 2);
    }
    else
    {
        // Only the release counts, wherever it lies: beyond either end picks the end position.
        const int p = positionFor((float)e.x / (float)getWidth());
        if (p != getShownPosition())
            select(p);
    }

    repaint();
}

void OMMultiSwitch::drawPosition(juce::Graphics& g, int position)
{
    if (position < 0 || position >= (int)images.size())
        return;
    const auto& image = images[(size_t)position];
    if (image.isValid())
        g.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void OMMultiSwitch::paint(juce::Graphics& g)
{
    const int shown = getShownPosition();
    g.setOpacity(pressed ? 0.8f : 1.0f);
    drawPosition(g, shown);

    // While the mouse is held, the position under it shows through before the release picks it.
    if (pressed && !toggleMode)
    {
        const int hovered = positionFor((float)currentMousePosition.x / (float)getWidth());
        if (hovered != shown)
            drawPosition(g, hovered);
    }
}
