/*
 * Draws the column from four pictures loaded once at construction. On each paint, an LED's
 * threshold picks its colour and the current level decides between that colour and the off
 * picture, while the layout helpers supply the thresholds, colours and areas.
 */
#include "Meters.h"

#include "OMImages.h"

Meters::Meters()
{
    // The order must match the integer values of the colours ledColour returns, because paint
    // indexes this array with them.
    ledImages[0] = loadScaledImage("meter_led_green");
    ledImages[1] = loadScaledImage("meter_led_yellow");
    ledImages[2] = loadScaledImage("meter_led_red");
    offImage = loadScaledImage("meter_led_off");
    setInterceptsMouseClicks(false, false);
}

float Meters::thresholdDb(int i, int count)
{
    return pilklayout::ledThresholdDb(i, count);
}

bool Meters::isLit(int i) const
{
    return pilklayout::ledLit(levelDb, thresholdDb(i, numLeds));
}

juce::Rectangle<float> Meters::ledBounds(int i) const
{
    return pilklayout::ledArea(getLocalBounds().toFloat(), (float)i, ledSize, numLeds);
}

void Meters::paint(juce::Graphics& g)
{
    if (numLeds < 1)
        return;

    for (int i = 0; i < numLeds; ++i)
    {
        const float t = thresholdDb(i, numLeds);
        const auto& image = isLit(i) ? ledImages[(int)pilklayout::ledColour(t)] : offImage;
        const auto led = ledBounds(i);
        // The owner repaints only the LEDs that changed; the others are not drawn at all.
        if (!image.isValid() || !g.clipRegionIntersects(led.getSmallestIntegerContainer()))
            continue;
        g.drawImage(image, led, juce::RectanglePlacement::stretchToFit);
    }
}
