#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
juce::Image decode(const juce::String& name)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(name.toRawUTF8(), size);
    if (data == nullptr)
        return {};
    return juce::ImageFileFormat::loadFrom(data, (size_t)size);
}
} // namespace

TEST(Artwork, EveryPictureExistsAtBothScalesWithItsExactSize)
{
    struct Entry
    {
        const char* name;
        int width, height;
    };
    const Entry pictures[] = {
        {"main", 1024, 335},
        {"knob_makeup_back", 64, 66},
        {"knob_bass", 36, 36},
        {"knob_mid", 36, 36},
        {"knob_treble", 36, 36},
        {"knob_mix", 36, 36},
        {"knob_makeup_front", 36, 36},
        {"ds_1", 56, 31},
        {"ds_2", 56, 31},
        {"ms_1", 74, 31},
        {"ms_2", 74, 31},
        {"ms_3", 74, 31},
        {"btn_bypass", 34, 34},
        {"btn_bypass_active", 34, 34},
        {"meter_led_green", 4, 4},
        {"meter_led_yellow", 4, 4},
        {"meter_led_red", 4, 4},
        {"meter_led_off", 4, 4},
    };
    for (const auto& p : pictures)
    {
        SCOPED_TRACE(p.name);
        const auto single = decode(juce::String(p.name) + "_png");
        const auto doubled = decode(juce::String(p.name) + "2x_png");
        ASSERT_TRUE(single.isValid());
        ASSERT_TRUE(doubled.isValid());
        EXPECT_EQ(single.getWidth(), p.width);
        EXPECT_EQ(single.getHeight(), p.height);
        EXPECT_EQ(doubled.getWidth(), 2 * p.width);
        EXPECT_EQ(doubled.getHeight(), 2 * p.height);
    }
}

TEST(Artwork, TheBackgroundCoversTheWholeWindowAndTheControlsKeepTransparentCorners)
{
    for (const char* name : {"main_png", "main2x_png"})
    {
        const auto main = decode(name);
        ASSERT_TRUE(main.isValid());
        for (auto [x, y] :
             {std::pair{0, 0}, {main.getWidth() - 1, main.getHeight() - 1}, {main.getWidth() / 2, 5}})
            EXPECT_EQ(main.getPixelAt(x, y).getAlpha(), 255) << name << " at " << x << ", " << y;
    }
    // Knobs turn, so whatever lies outside their circle must be see-through.
    for (const char* name : {"knob_bass_png", "knob_makeup_front2x_png", "btn_bypass_png"})
        EXPECT_EQ(decode(name).getPixelAt(0, 0).getAlpha(), 0) << name;
}

TEST(Artwork, BothTypefacesAreEmbedded)
{
    for (const auto& [name, style] :
         {std::pair{"overpasssemibold_ttf", "SemiBold"}, {"overpassregular_ttf", "Regular"}})
    {
        SCOPED_TRACE(name);
        int size = 0;
        const char* data = BinaryData::getNamedResource(name, size);
        ASSERT_NE(data, nullptr);
        auto typeface = juce::Typeface::createSystemTypefaceFor(data, (size_t)size);
        ASSERT_NE(typeface, nullptr);
        EXPECT_EQ(typeface->getName(), "Overpass");
        EXPECT_TRUE(typeface->getStyle().contains(style)) << typeface->getStyle();
    }
}
