#include "EditorTestSupport.h"

#include <BinaryData.h>
#include <OMImages.h>
#include <gtest/gtest.h>

using namespace editor_test;

namespace
{
const juce::Displays::Display* mainDisplay()
{
    for (auto& d : juce::Desktop::getInstance().getDisplays().displays)
        if (d.isMain)
            return &d;
    return nullptr;
}

juce::Image embedded(const char* name)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(name, size);
    return data != nullptr ? juce::ImageCache::getFromMemory(data, size) : juce::Image();
}
} // namespace

TEST(LoadScaledImage, TakesTheOneTimesPictureAtScaleOne)
{
    const auto* display = mainDisplay();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->scale, 1.0);

    const auto image = loadScaledImage("knob_mix");
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), 36);
    EXPECT_EQ(image.getPixelData(), embedded("knob_mix_png").getPixelData());
    EXPECT_EQ(loadScaledImage("ds_1").getPixelData(), embedded("ds_1_png").getPixelData());
}

// The X server cannot ask for more: the framework takes display scale 1 from X for anything
// but a stand-alone application. Its global scale multiplies every display's scale, which is
// how a scale above 1 reaches a plug-in's editor here.
TEST(LoadScaledImage, TakesTheTwoTimesPictureAboveScaleOne)
{
    auto& desktop = juce::Desktop::getInstance();
    for (float scale : {1.25f, 2.0f, 3.0f})
    {
        SCOPED_TRACE(scale);
        desktop.setGlobalScaleFactor(scale);
        const auto* display = mainDisplay();
        ASSERT_NE(display, nullptr);
        EXPECT_FLOAT_EQ((float)display->scale, scale);

        const auto image = loadScaledImage("knob_mix");
        EXPECT_EQ(image.getWidth(), 72);
        EXPECT_EQ(image.getPixelData(), embedded("knob_mix2x_png").getPixelData());
        EXPECT_EQ(loadScaledImage("ds_1").getPixelData(), embedded("ds_12x_png").getPixelData());
    }
    desktop.setGlobalScaleFactor(1.0f);
    EXPECT_EQ(loadScaledImage("knob_mix").getWidth(), 36);
}

TEST(LoadScaledImage, UnknownNameGivesAnEmptyImage)
{
    EXPECT_FALSE(loadScaledImage("no_such_picture").isValid());
}

namespace
{
// A 10 x 10 picture drawn through drawImageRotatedInRect, as the context saw it.
DrawnImage drawThrough(juce::Rectangle<float> area, float opacity, float angle)
{
    static const juce::Image picture(juce::Image::ARGB, 10, 10, true);
    juce::Image target(juce::Image::ARGB, 40, 40, true);
    RecordingContext context(target);
    juce::Graphics g(context);
    drawImageRotatedInRect(g, picture, area, opacity, angle);
    EXPECT_EQ(context.images.size(), 1u);
    return context.images.empty() ? DrawnImage{} : context.images[0];
}
} // namespace

TEST(DrawImageRotatedInRect, UnscaledUprightPictureLandsOnWholePixels)
{
    const auto drawn = drawThrough({3.7f, 2.9f, 10, 10}, 0.4f, 0.0f);
    EXPECT_TRUE(drawn.transform.isOnlyTranslation());
    EXPECT_EQ(drawn.transform.getTranslationX(), 3.0f);
    EXPECT_EQ(drawn.transform.getTranslationY(), 2.0f);
    EXPECT_FLOAT_EQ(drawn.opacity, 0.4f);
}

TEST(DrawImageRotatedInRect, ScalesToTheWidthAndTurnsClockwiseAboutTheCentre)
{
    // Twice the picture's width, a quarter turn: the picture's top-centre ends at the right.
    const auto drawn = drawThrough({4, 6, 20, 50}, 1.0f, juce::MathConstants<float>::halfPi);
    auto top = juce::Point<float>(5, 0).transformedBy(drawn.transform);
    EXPECT_NEAR(top.x, 4 + 20, 1e-4);
    EXPECT_NEAR(top.y, 6 + 10, 1e-4);
    auto centre = juce::Point<float>(5, 5).transformedBy(drawn.transform);
    EXPECT_NEAR(centre.x, 14, 1e-4);
    EXPECT_NEAR(centre.y, 16, 1e-4);
}
