#include "Meters.h"

#include "OMImages.h"

#include <cmath>

Meters::Meters()
{
    ledImages[0] = loadScaledImage("meter_led_green");
    ledImages[1] = loadScaledImage("meter_led_yellow");
    ledImages[2] = loadScaledImage("meter_led_red");
    offImage = loadScaledImage("meter_led_off");
    setInterceptsMouseClicks(false, false);
}

float Meters::thresholdDb(int i, int count)
{
    // The square root packs the LEDs closer together towards the top, where the detail matters.
    return std::pow((float)i / (float)count, 0.5f) * 105.0f - 100.0f;
}

Meters::LedColour Meters::colourFor(float threshold)
{
    if (threshold > -3.0f)
        return LedColour::red;
    if (threshold > -13.0f)
        return LedColour::yellow;
    return LedColour::green;
}

bool Meters::isLit(int i) const
{
    return levelDb - 2.0f > thresholdDb(i, numLeds) && levelDb > -99.9f;
}

juce::Rectangle<float> Meters::ledBounds(int i) const
{
    const float height = (float)getHeight();
    // A single LED sits at the bottom edge; otherwise they spread from the bottom to the top edge.
    const float spacing = numLeds > 1 ? (height - ledSize) / (float)(numLeds - 1) : 0.0f;
    return {0.0f, height - (float)i * spacing - ledSize, ledSize, ledSize};
}

void Meters::paint(juce::Graphics& g)
{
    if (numLeds < 1)
        return;

    for (int i = 0; i < numLeds; ++i)
    {
        const float t = thresholdDb(i, numLeds);
        const auto& image = isLit(i) ? ledImages[(int)colourFor(t)] : offImage;
        const auto led = ledBounds(i);
        // The owner repaints only the LEDs that changed; the others are not drawn at all.
        if (!image.isValid() || !g.clipRegionIntersects(led.getSmallestIntegerContainer()))
            continue;
        g.drawImage(image, led, juce::RectanglePlacement::stretchToFit);
    }
}
