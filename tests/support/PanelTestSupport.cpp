/*
 * Paints panel components into a recording context and checks which picture was drawn and where,
 * and feeds them mouse events and queued messages. Pictures are matched by the address of their
 * pixel data, so expected images must come from the same cache as the component's own.
 */
#include "PanelTestSupport.h"

#include <BinaryData.h>

namespace panel_test
{
juce::Image picture(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, false);
    image.clear(image.getBounds(), colour);
    return image;
}

juce::Image embedded(const char* resourceName)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(resourceName, size);
    return data != nullptr ? juce::ImageCache::getFromMemory(data, size) : juce::Image();
}

juce::Rectangle<float> destinationOf(const DrawnImage& drawn)
{
    // For a rotated drawing this is the box enclosing it. A 40 x 20 picture scaled by 0.5 and
    // moved to (8, 7) gives (8, 7, 20, 10).
    return juce::Rectangle<float>(0.0f, 0.0f, (float)drawn.pixels->width, (float)drawn.pixels->height)
        .transformedBy(drawn.transform);
}

DrawnPicture pictureDrawnBy(juce::Component& c)
{
    Painting painting(c);
    const auto& images = painting.context->images;
    EXPECT_EQ(images.size(), 1u);
    // The expectation above does not stop the function, so this keeps images[0] from being read
    // when nothing was drawn.
    if (images.size() != 1)
        return {};
    return {images[0].pixels, destinationOf(images[0])};
}

void expectButtonPictures(PMSimpleButton& button, const char* normal, const char* down, const char* disabled)
{
    const auto expect = [&](const char* name)
    {
        SCOPED_TRACE(name);
        const auto image = embedded(name);
        // A failed assertion leaves only this lambda; the remaining states are still checked.
        ASSERT_TRUE(image.isValid());
        const auto drawn = pictureDrawnBy(button);
        EXPECT_EQ(drawn.pixels, image.getPixelData());
        // A 72 x 40 picture on a 50 x 30 button is expected as 36 x 20 at (7, 5).
        const float w = (float)image.getWidth() / 2.0f;
        const float h = (float)image.getHeight() / 2.0f;
        const juce::Rectangle<float> centred((float)button.getWidth() / 2.0f - w / 2.0f,
                                             (float)button.getHeight() / 2.0f - h / 2.0f, w, h);
        EXPECT_NEAR(drawn.destination.getX(), centred.getX(), 1e-4);
        EXPECT_NEAR(drawn.destination.getY(), centred.getY(), 1e-4);
        EXPECT_NEAR(drawn.destination.getWidth(), w, 1e-4);
        EXPECT_NEAR(drawn.destination.getHeight(), h, 1e-4);
    };

    ASSERT_TRUE(button.isButtonEnabled());
    expect(normal);
    button.mouseDown(mouseAt(button, 1, 1));
    expect(down);
    button.mouseUp(mouseAt(button, -10, -10)); // released outside: no click
    button.setButtonEnabled(false);
    expect(disabled);
    button.setButtonEnabled(true);
}

void click(juce::Component& c, juce::Point<float> press, juce::Point<float> release)
{
    c.mouseDown(mouseAt(c, press.x, press.y));
    c.mouseUp(mouseAt(c, release.x, release.y, {}, press));
}

void click(juce::Component& c, float x, float y)
{
    click(c, {x, y}, {x, y});
}

RepaintRecorder& recordRepaints(juce::Component& c)
{
    auto* recorder = new RepaintRecorder();
    // The component takes ownership, so the returned reference lasts only until the component dies
    // or gets another cached image.
    c.setCachedComponentImage(recorder);
    recorder->clear(); // installing it repaints
    return *recorder;
}

void flushMessages()
{
    // Messages arrive in the order they were posted: once this one has, so have all before it.
    auto delivered = std::make_shared<bool>(false);
    // The flag is shared because the callback may still run after the loop below has given up.
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    // Bounded, so a message that never arrives fails the test instead of hanging it.
    for (int round = 0; round < 1000 && !*delivered; ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    ASSERT_TRUE(*delivered);
}

std::vector<int> drawnGlyphs(const RecordingContext& context)
{
    std::vector<int> result;
    for (const auto& g : context.glyphs)
        result.push_back(g.glyph);
    return result;
}
} // namespace panel_test
