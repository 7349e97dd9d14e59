/*
 * Checks a column of level LEDs by painting it and identifying the picture used for each LED. An
 * LED lights when the level is more than 2 dB above its threshold, while its colour depends on the
 * threshold alone. The tests set numLeds and levelDb directly and then paint, either through the
 * helper that spells the column as a string or with their own context to look at places and
 * clipping.
 */
#include "EditorTestSupport.h"

#include <Meters.h>
#include <OMImages.h>
#include <gtest/gtest.h>

using namespace editor_test;

namespace
{
class MetersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        column.numLeds = 34;
        column.setBounds(0, 0, 5, 177);
    }

    // The picture each LED was drawn with, bottom first: 'g', 'y', 'r' lit, '.' unlit.
    std::string leds()
    {
        // Pictures are told apart by their pixel data pointer, which works because the column
        // draws the same shared data that loadScaledImage returns. One that matches none of the
        // four stays '?', so the string comparison fails.
        const std::pair<char, juce::Image> pictures[] = {{'g', loadScaledImage("meter_led_green")},
                                                         {'y', loadScaledImage("meter_led_yellow")},
                                                         {'r', loadScaledImage("meter_led_red")},
                                                         {'.', loadScaledImage("meter_led_off")}};
        Painting painting(column);
        std::string result;
        for (const auto& image : painting.context->images)
        {
            char c = '?';
            for (const auto& [letter, picture] : pictures)
                if (picture.getPixelData() == image.pixels)
                    c = letter;
            result += c;
        }
        return result;
    }

    Meters column;
};
} // namespace

TEST_F(MetersTest, EachLedLightsTwoDecibelsAboveItsThresholdInTheColourOfItsThreshold)
{
    struct Case
    {
        int led;
        float threshold;
        char colour;
    };
    // These sit on both sides of each colour change: LEDs 23 and 24 for green to yellow, 29 and 30
    // for yellow to red. The first and last LEDs are included too.
    const Case cases[] = {{0, -100.0f, 'g'}, {1, -81.99f, 'g'}, {23, -13.64f, 'g'}, {24, -11.78f, 'y'},
                          {29, -3.03f, 'y'}, {30, -1.37f, 'r'}, {31, 0.26f, 'r'},   {33, 3.44f, 'r'}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.led);
        EXPECT_NEAR(Meters::thresholdDb(c.led, 34), c.threshold, 0.005);
        const float t = Meters::thresholdDb(c.led, 34);

        column.levelDb = t + 2.0f + 0.01f;
        auto lit = leds();
        ASSERT_EQ(lit.size(), 34u);
        EXPECT_EQ(lit[(size_t)c.led], c.colour);
        // The first unlit LED must be the next one up, so all those below are lit as well. LED 33
        // has none above it, and find then returns npos.
        EXPECT_EQ(lit.find('.'), (size_t)c.led + 1 == 34 ? std::string::npos : (size_t)c.led + 1);

        column.levelDb = t + 2.0f - 0.01f;
        EXPECT_EQ(leds()[(size_t)c.led], '.');
    }
}

TEST_F(MetersTest, LevelsLightTheExpectedLeds)
{
    const std::string green(24, 'g'), yellow(6, 'y'), red(4, 'r');
    struct Case
    {
        float level;
        std::string expected;
    };
    // The levels follow from threshold + 2. LED 0 needs more than -98, so exactly -98 leaves it
    // dark. LED 30 turns at -1.37 + 2 = 0.63, between 0.62 and 0.64, and LED 33 at 3.44 + 2 =
    // 5.44, between 5.43 and 5.45.
    const Case cases[] = {
        {-100.0f, std::string(34, '.')},
        {-98.0f, std::string(34, '.')},
        {-97.9f, "g" + std::string(33, '.')},
        {-11.0f, green + std::string(10, '.')},
        {-9.0f, green + "y" + std::string(9, '.')},
        {0.0f, green + yellow + std::string(4, '.')},
        {0.62f, green + yellow + std::string(4, '.')},
        {0.64f, green + yellow + "r" + std::string(3, '.')},
        {5.43f, green + yellow + "rrr."},
        {5.45f, green + yellow + red},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        column.levelDb = c.level;
        EXPECT_EQ(leds(), c.expected);
    }
}

TEST_F(MetersTest, LedsSpreadFromTheBottomEdgeToTheTopEdge)
{
    for (int height : {177, 300})
    {
        SCOPED_TRACE(height);
        column.setBounds(0, 0, 5, height);
        Painting painting(column);
        const auto& images = painting.context->images;
        ASSERT_EQ(images.size(), 34u);
        // An LED is 4 pixels high and 34 of them have 33 gaps between their tops. At height 177
        // that is 173 / 33 = 5.24 pixels, with LED 0 at y = 173 and LED 33 at y = 0.
        const float spacing = (float)(height - 4) / 33.0f;
        for (int i = 0; i < 34; ++i)
        {
            const auto topLeft = juce::Point<float>(0, 0).transformedBy(images[(size_t)i].transform);
            const auto bottomRight = juce::Point<float>(4, 4).transformedBy(images[(size_t)i].transform);
            EXPECT_NEAR(topLeft.x, 0.0f, 1e-4);
            EXPECT_NEAR(topLeft.y, (float)height - 4 - (float)i * spacing, 1e-3) << "LED " << i;
            EXPECT_NEAR(bottomRight.x - topLeft.x, 4.0f, 1e-4);
            EXPECT_NEAR(bottomRight.y - topLeft.y, 4.0f, 1e-4);
        }
    }
    column.setBounds(0, 0, 5, 177);
    Painting painting(column);
    EXPECT_NEAR(juce::Point<float>(0, 0).transformedBy(painting.context->images[0].transform).y, 173.0f,
                1e-4);
    EXPECT_NEAR(juce::Point<float>(0, 0).transformedBy(painting.context->images[33].transform).y, 0.0f, 1e-4);
}

TEST_F(MetersTest, ColumnWithoutLedsDrawsNothingAndNeverTakesTheMouse)
{
    column.numLeds = 0;
    // At 0 dB a column of 34 would light 30 LEDs, so the empty result comes from the count and not
    // from the level.
    column.levelDb = 0.0f;
    Painting painting(column);
    EXPECT_TRUE(painting.context->images.empty());

    // Both start as true so that a false afterwards must have been written by the call.
    bool self = true, children = true;
    column.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
}

TEST_F(MetersTest, APartialRepaintDrawsOnlyTheLedsInsideIt)
{
    // LEDs 10 to 12, as the owner repaints them when they light or go dark.
    const auto area = column.ledBounds(10).getUnion(column.ledBounds(12)).getSmallestIntegerContainer();
    EXPECT_EQ(column.ledBounds(10),
              juce::Rectangle<float>(0.0f, 173.0f - 10.0f * 173.0f / 33.0f, 4.0f, 4.0f));

    // The context is built by hand so that the clip can be reduced before paint runs. The area
    // spans y = 110 to 125; LED 13 ends at 108.85 and LED 9 starts at 125.82, so both neighbours
    // fall outside and three pictures remain.
    juce::Image image(juce::Image::ARGB, 5, 177, true);
    RecordingContext context(image);
    juce::Graphics g(context);
    g.reduceClipRegion(area);
    column.paint(g);

    ASSERT_EQ(context.images.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(context.images[k].transform.getTranslationY(), column.ledBounds(10 + (int)k).getY(),
                    1e-4);
}
