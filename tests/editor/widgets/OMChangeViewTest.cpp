/*
 * Tests a small text box that fades in and out. The shown flag only sets the direction; each
 * fadeStep call then moves the opacity by 0.08 towards 1 or 0 and stops there. The last test
 * paints the box and checks its glyphs, with the shared fonts acquired first because the expected
 * glyphs come from them.
 */
#include "EditorTestSupport.h"

#include <OMChangeView.h>
#include <SharedFontSet.h>
#include <gtest/gtest.h>

using namespace editor_test;

namespace
{
// JUCE keeps a component's alpha as a byte, so comparing bytes avoids rounding differences in the
// float.
int alphaByte(const juce::Component& c)
{
    return juce::roundToInt(c.getAlpha() * 255.0f);
}

void steps(OMChangeView& view, int n)
{
    for (int i = 0; i < n; ++i)
        view.fadeStep();
}
} // namespace

TEST(ValuePopup, StartsInvisibleAndLetsTheMouseThrough)
{
    OMChangeView view;
    EXPECT_EQ(alphaByte(view), 0);
    bool self = true, children = true;
    view.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
}

TEST(ValuePopup, FadesInAndOutInThirteenSteps)
{
    OMChangeView view;
    view.shown = true;
    // 12 * 0.08 = 0.96, which is 245 as a byte; the thirteenth step would pass 1 and is held
    // there.
    steps(view, 12);
    EXPECT_EQ(alphaByte(view), 245);
    steps(view, 1);
    EXPECT_EQ(alphaByte(view), 255);
    // Steps beyond the end must not pile up, or the fade out below would take more than thirteen.
    steps(view, 5);
    EXPECT_EQ(alphaByte(view), 255);

    view.shown = false;
    steps(view, 12);
    EXPECT_GT(alphaByte(view), 0);
    steps(view, 1);
    EXPECT_EQ(alphaByte(view), 0);
    EXPECT_EQ(view.getAlpha(), 0.0f);
    steps(view, 3);
    EXPECT_EQ(alphaByte(view), 0);
}

TEST(ValuePopup, ReversesFromWhereverTheFadeIs)
{
    OMChangeView view;
    view.shown = true;
    steps(view, 5);
    EXPECT_EQ(alphaByte(view), juce::roundToInt(0.4f * 255.0f));
    view.shown = false;
    // Four steps take 0.4 down to 0.08, and the fifth reaches 0.
    steps(view, 4);
    EXPECT_GT(alphaByte(view), 0);
    steps(view, 1);
    EXPECT_EQ(alphaByte(view), 0);
}

TEST(ValuePopup, DrawsItsTextAtTwelvePixelsEndingInAnEllipsisWhenTooWide)
{
    auto* fonts = SharedFontSet::acquire(embeddedFont(), embeddedFont(), embeddedFont());
    OMChangeView view;
    view.setBounds(0, 0, 44, 18);

    view.setText("-3.0 dB");
    Painting fits(view);
    EXPECT_EQ(fits.context->glyphs.size(), 6u); // the space draws nothing
    for (const auto& glyph : fits.context->glyphs)
    {
        EXPECT_FLOAT_EQ(glyph.fontHeight, 12.0f);
        EXPECT_EQ(glyph.colour, juce::Colours::white.withAlpha(0.75f));
    }

    view.setText("A value far wider than the box");
    Painting cut(view);
    const auto& glyphs = cut.context->glyphs;
    const int dot = glyphsOf(fonts->firstFont, ".").front();
    ASSERT_GE(glyphs.size(), 3u);
    // The text has 24 visible letters, so fewer than 20 glyphs means that it was cut.
    EXPECT_LT(glyphs.size(), 20u);
    for (size_t i = glyphs.size() - 3; i < glyphs.size(); ++i)
        EXPECT_EQ(glyphs[i].glyph, dot);
    EXPECT_LE(glyphs.back().x, 44.0f);

    // The box and its frame come first, whatever the text.
    ASSERT_FALSE(cut.context->rects.empty());
    EXPECT_EQ(cut.context->rects[0].colour, juce::Colour::fromFloatRGBA(0.15f, 0.15f, 0.17f, 1.0f));
    SharedFontSet::release();
}
