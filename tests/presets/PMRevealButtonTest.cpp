// The preset bar: its name, the two arrows and the click that opens the panel.

#include "PanelTestSupport.h"

using namespace panel_test;
using I = PresetPanelInspector;

namespace
{
// Drives a preset bar made of a name and two arrow buttons, and checks its delegate calls,
// colours, pictures and repaints. The delegate records questions as well as clicks, so the order
// in which the bar asks for neighbours can be tested, and its two flags set the answers. The bar
// takes those answers up in setPreset, so a test changes a flag first, then sets a preset, then
// clears the record before it clicks. A press on the bar itself opens the panel, while one on an
// arrow stays with the arrow.
class RecordingBarDelegate : public PMRevealButton::Delegate
{
public:
    void revealClicked() override { calls.push_back("reveal"); }
    void nextClicked() override { calls.push_back("next"); }
    void previousClicked() override { calls.push_back("previous"); }
    // The question is recorded before it is answered, which lets a test see who was asked first.
    bool hasNext() override
    {
        calls.push_back("hasNext");
        return next;
    }
    bool hasPrevious() override
    {
        calls.push_back("hasPrevious");
        return previous;
    }

    std::vector<std::string> calls;
    bool next = true;
    bool previous = true;
};

PresetInfo preset(const juce::String& name, bool valid)
{
    PresetInfo p;
    p.name = name;
    p.valid = valid;
    return p;
}

// The editor's values and arrow pictures.
class PresetBarTest : public ::testing::Test
{
protected:
    // The same pictures serve for normal and pressed; only the disabled ones differ. The bar's
    // height of 23 also sets the size of its square arrows.
    PresetBarTest()
        : style(embeddedFont(), 16.0f, {}, juce::Colours::black.withAlpha(0.8f),
                juce::Colours::black.withAlpha(0.5f), prevNormal, prevNormal, prevDisabled, nextNormal,
                nextNormal, nextDisabled, {26.0f, 26.0f}),
          bar(&delegate, style)
    {
        bar.setBounds(0, 0, 300, 23);
        bar.setVisible(true);
    }

    // Paints the bar afresh on each call and gives one colour per glyph, so a name drawn partly in
    // another colour is noticed.
    std::vector<juce::Colour> nameColours()
    {
        Painting painting(bar);
        std::vector<juce::Colour> colours;
        for (const auto& g : painting.context->glyphs)
            colours.push_back(g.colour);
        return colours;
    }

    // Members are built in the order of their declaration: the pictures go into the style, and the
    // delegate and the style into the bar. Moved below them, the pictures would be used before
    // they exist.
    const juce::Image prevNormal = embedded("button_preset_left2x_png");
    const juce::Image prevDisabled = embedded("button_preset_left_disabled2x_png");
    const juce::Image nextNormal = embedded("button_preset_right2x_png");
    const juce::Image nextDisabled = embedded("button_preset_right_disabled2x_png");
    RecordingBarDelegate delegate;
    PMStyle style;
    PMRevealButton bar;
};
} // namespace

TEST(PresetStyle, CopiesShareFontAndPicturesAndKeepTheArrowFlag)
{
    const auto arrow = picture(52, 44, juce::Colours::white);
    // Pressed and disabled pictures may be missing: here only the previous arrow has a pressed one
    // and neither has a disabled one, yet the style still counts as having arrows.
    PMStyle style(embeddedFont(), 16.0f, {}, juce::Colours::black, juce::Colours::grey, arrow, arrow, {},
                  arrow, {}, {}, {26.0f, 26.0f});
    EXPECT_TRUE(style.hasArrows);
    EXPECT_FALSE(style.background.isValid());

    // The pictures stay in place, so a copy that worked the flag out from them again would come
    // back true.
    style.hasArrows = false;
    const PMStyle copy(style);
    EXPECT_FALSE(copy.hasArrows);
    // The same pixel object, not an equal one: copying a style does not duplicate its pictures.
    EXPECT_EQ(copy.prevNormal.getPixelData(), arrow.getPixelData());
    EXPECT_EQ(copy.nextNormal.getPixelData(), arrow.getPixelData());
    EXPECT_EQ(copy.font.getTypefacePtr(), style.font.getTypefacePtr());
    EXPECT_EQ(copy.arrowImageSize, juce::Point<float>(26.0f, 26.0f));
    EXPECT_EQ(copy.textNotLoaded, juce::Colours::grey);
}

TEST_F(PresetBarTest, StartsWithUnknownInTheNotLoadedColourAndBothArrowsEnabled)
{
    EXPECT_TRUE(I::previousButton(bar).isButtonEnabled());
    EXPECT_TRUE(I::nextButton(bar).isButtonEnabled());
    EXPECT_EQ(bar.getChildComponent(0), &I::previousButton(bar));
    EXPECT_EQ(bar.getChildComponent(1), &I::nextButton(bar));
    EXPECT_FLOAT_EQ(I::style(bar).font.getHeight(), 16.0f);

    Painting painting(bar);
    EXPECT_EQ(drawnGlyphs(*painting.context), glyphsOf(I::style(bar).font, "Unknown"));
    for (const auto& g : painting.context->glyphs)
    {
        EXPECT_EQ(g.colour, juce::Colours::black.withAlpha(0.5f));
        EXPECT_FLOAT_EQ(g.fontHeight, 16.0f);
    }
    // Building and painting the bar asks the delegate nothing; the arrows are enabled without an
    // answer.
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(PresetBarTest, SetPresetAsksHasNextFirstAndRepaintsEvenWhenNothingChanged)
{
    auto& repaints = recordRepaints(bar);
    delegate.next = false;
    bar.setPreset(preset("Glue", true));
    // Both questions are asked even though the first answer was no.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"hasNext", "hasPrevious"}));
    EXPECT_TRUE(I::previousButton(bar).isButtonEnabled());
    EXPECT_FALSE(I::nextButton(bar).isButtonEnabled());
    // One repaint of the whole bar for each call, with no check whether the name or its state
    // differs.
    EXPECT_EQ(repaints.wholeRepaints, 1);

    repaints.clear();
    bar.setPreset(preset("Glue", true));
    EXPECT_EQ(repaints.wholeRepaints, 1);
    EXPECT_TRUE(repaints.areas.empty()) << "the arrows, unchanged, repaint nothing";

    const auto colours = nameColours();
    // One glyph for each letter of "Glue".
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(colours[0], juce::Colours::black.withAlpha(0.8f));
}

TEST_F(PresetBarTest, ArrowsReportTheirClicksAndADisabledOneSwallowsThePress)
{
    bar.setPreset(preset("First", true));
    delegate.previous = false;
    // The flag alone changes nothing on screen. This call makes the bar ask again and grey the
    // left arrow, even with the same preset.
    bar.setPreset(preset("First", true));
    delegate.calls.clear();

    auto& left = I::previousButton(bar);
    auto& right = I::nextButton(bar);
    // Squares of the bar's height at both ends: 300 - 23 = 277.
    EXPECT_EQ(left.getBounds(), juce::Rectangle<int>(0, 0, 23, 23));
    EXPECT_EQ(right.getBounds(), juce::Rectangle<int>(277, 0, 23, 23));

    // The arrow, not the bar, is what a press at its place lands on.
    EXPECT_EQ(bar.getComponentAt(5, 10), &left);
    EXPECT_EQ(bar.getComponentAt(290, 10), &right);
    EXPECT_EQ(bar.getComponentAt(150, 10), &bar);

    // A disabled button still takes the mouse, so the press does not fall through to the bar
    // behind it.
    click(left, 10, 10);
    EXPECT_TRUE(delegate.calls.empty()) << "no step, and the panel does not open either";
    EXPECT_FALSE(I::pressed(bar));
    EXPECT_EQ(pictureDrawnBy(left).pixels, prevDisabled.getPixelData());
    EXPECT_EQ(pictureDrawnBy(right).pixels, nextNormal.getPixelData());

    click(right, 10, 10);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"next"});

    delegate.previous = true;
    bar.setPreset(preset("Second", true));
    delegate.calls.clear();
    click(left, 10, 10);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"previous"});
}

TEST_F(PresetBarTest, EachArrowPictureIsCentredOnItsSquareAndCutOffAtItsEdges)
{
    ASSERT_TRUE(prevNormal.isValid());
    ASSERT_TRUE(prevDisabled.isValid());
    ASSERT_TRUE(nextNormal.isValid());
    ASSERT_TRUE(nextDisabled.isValid());
    // The 52 x 44 pictures at 26 x 26 on 23 x 23 buttons: 1.5 pixels over on every side.
    for (auto* arrow : {&I::previousButton(bar), &I::nextButton(bar)})
    {
        const auto drawn = pictureDrawnBy(*arrow);
        // (23 - 26) / 2 = -1.5, the same both ways because button and picture area are both
        // square.
        EXPECT_NEAR(drawn.destination.getX(), -1.5f, 1e-4);
        EXPECT_NEAR(drawn.destination.getY(), -1.5f, 1e-4);
        EXPECT_NEAR(drawn.destination.getWidth(), 26.0f, 1e-4);
        // The area is the style's 26 x 26, although half the picture's own height would be 22.
        EXPECT_NEAR(drawn.destination.getHeight(), 26.0f, 1e-4);
    }
    // The normal picture serves for the press too.
    auto& left = I::previousButton(bar);
    // Left pressed on purpose, as the picture has to be looked at before any release.
    left.mouseDown(mouseAt(left, 10, 10));
    EXPECT_EQ(pictureDrawnBy(left).pixels, prevNormal.getPixelData());
}

TEST_F(PresetBarTest, AClickOutsideTheArrowsOpensThePanel)
{
    auto& repaints = recordRepaints(bar);
    click(bar, 150, 10);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"reveal"});
    EXPECT_FALSE(I::pressed(bar));
    // One for the press, which changes the name's colour, and one for the release, which restores
    // it.
    EXPECT_EQ(repaints.wholeRepaints, 2);

    // Released on the last column and row still counts; one further does not.
    delegate.calls.clear();
    // (299, 22) lies over the right arrow, but the press began on the bar, so the release still
    // belongs to the bar.
    click(bar, {150, 10}, {299, 22});
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"reveal"});
    delegate.calls.clear();
    click(bar, {150, 10}, {300, 10});
    click(bar, {150, 10}, {150, 23});
    EXPECT_TRUE(delegate.calls.empty());

    repaints.clear();
    // The release needs the pressed flag that mouseDown sets. Without it the bar neither reports
    // nor repaints.
    bar.mouseUp(mouseAt(bar, 150, 10)); // no press before it
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(repaints.wholeRepaints, 0);
}

TEST_F(PresetBarTest, APressedNameShowsAtAlphaPointSevenAndADragOffOpensNothing)
{
    struct Case
    {
        bool valid;
        juce::Colour normal;
    };
    const Case cases[] = {{true, juce::Colours::black.withAlpha(0.8f)},
                          {false, juce::Colours::black.withAlpha(0.5f)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.valid);
        bar.setPreset(preset("Glue", c.valid));
        delegate.calls.clear();

        bar.mouseDown(mouseAt(bar, 150, 10));
        // Multiplied, 0.8 would become 0.56 and 0.5 would become 0.35. Replaced, both become 0.7,
        // so a name that is not loaded gets stronger while pressed.
        for (const auto& colour : nameColours())
            EXPECT_EQ(colour, c.normal.withAlpha(0.7f)) << "the alpha is replaced, not multiplied";

        // y = 60 is well below the bar's 23 pixels. The release there cancels the click but must
        // still end the pressed look.
        bar.mouseDrag(mouseAt(bar, 150, 60, {}, {150, 10}));
        bar.mouseUp(mouseAt(bar, 150, 60, {}, {150, 10}));
        EXPECT_TRUE(delegate.calls.empty());
        for (const auto& colour : nameColours())
            EXPECT_EQ(colour, c.normal);
    }
}

TEST_F(PresetBarTest, ALongNameEndsInAnEllipsisAtTheBarsFullWidth)
{
    const juce::String name = "A preset name far too long to fit into the bar between its two arrows";
    bar.setPreset(preset(name, true));
    Painting painting(bar);
    const auto& glyphs = painting.context->glyphs;
    const auto font = I::style(bar).font;
    ASSERT_FALSE(glyphs.empty());

    const auto full = glyphsOf(font, name);
    // Some of the name has to be missing, or the dots checked next could not stand for a cut.
    EXPECT_LT(glyphs.size(), full.size());
    const auto dot = glyphsOf(font, ".").front();
    ASSERT_GE(glyphs.size(), 3u);
    // The ellipsis is three separate full stops, not one character, so the last three glyphs must
    // all be the dot's.
    for (size_t i = glyphs.size() - 3; i < glyphs.size(); ++i)
        EXPECT_EQ(glyphs[i].glyph, dot);

    // It starts under the left arrow and ends under the right one.
    EXPECT_LT(glyphs.front().x, 23.0f);
    // 300 - 23 = 277 is where the right arrow begins. A name fitted between the arrows would end
    // before it.
    EXPECT_GT(glyphs.back().x, 300.0f - 23.0f);
    EXPECT_LT(glyphs.back().x, 300.0f);
}

TEST_F(PresetBarTest, WithoutArrowsInTheStyleItBuildsNone)
{
    // The copy keeps every arrow picture and only the flag is off, so it is the flag that decides
    // whether buttons are built.
    PMStyle plain(style);
    plain.hasArrows = false;
    PMRevealButton noArrows(&delegate, plain);
    EXPECT_EQ(noArrows.getNumChildComponents(), 0);
}
