/*
 * Finds embedded pictures by a name built from the main display's scale, and draws them fitted to
 * an area's width at any angle.
 */
#include "OMImages.h"

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

juce::Image loadScaledImage(const char* baseName)
{
    const juce::Displays::Display* mainDisplay = nullptr;
    for (auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        if (display.isMain)
        {
            mainDisplay = &display;
            break;
        }
    }

    if (mainDisplay == nullptr)
        return {};

    // At scale 1.5, "meter_led_off" becomes "meter_led_off2x_png".
    const juce::String name = juce::String(baseName) + (mainDisplay->scale > 1.0 ? "2x_png" : "_png");

    int size = 0;
    const char* data = BinaryData::getNamedResource(name.toRawUTF8(), size);
    if (data == nullptr)
        return {};

    // The cache lets repeated loads of the same data share one decoded image.
    return juce::ImageCache::getFromMemory(data, size);
}

void drawImageRotatedInRect(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                            float opacity, float angle)
{
    g.setOpacity(opacity);

    if (!image.isValid())
        return;

    // Picture pixels per unit of area width: a picture 120 wide in an area 60 wide gives 2 and is
    // drawn at half size.
    const float c = (float)image.getWidth() / area.getWidth();

    if (c == 1.0f && angle == 0.0f)
    {
        g.drawImageAt(image, (int)area.getX(), (int)area.getY());
        return;
    }

    // The rotation comes first because its centre is given in unscaled picture pixels.
    const auto transform = juce::AffineTransform::rotation(angle, (float)image.getWidth() * 0.5f,
                                                           (float)image.getHeight() * 0.5f)
                               .scaled(1.0f / c)
                               .translated(area.getX(), area.getY());
    g.drawImageTransformed(image, transform);
}
