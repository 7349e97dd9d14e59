// The scroller: the list's size from its rows, the thin bar, keeping or resetting the scroll
// position, and the bar's fixed look.

#include "PanelTestSupport.h"

using namespace panel_test;
using I = PresetPanelInspector;

namespace
{
class NoListDelegate : public PMList::Delegate
{
public:
    void itemSelected(int, int) override {}
    void itemDeleteClicked(int, int) override {}
};

// The view's category scroller: 143 x 244.
class ScrollerTest : public ::testing::Test
{
protected:
    // The list is set before the bounds because resizing the scroller also sizes the list.
    void SetUp() override
    {
        scroller.setupList(&list);
        scroller.setBounds(0, 0, 143, 244);
    }

    // Rebuilds the rows from nothing, then lets the scroller work out the list's size from them.
    // list.resized() is called by hand because a component whose size stays the same gets no such
    // call, as when 20 rows replace 20 rows.
    void fill(int rows, bool keepPosition)
    {
        list.clearItems();
        for (int i = 0; i < rows; ++i)
            list.addItem("Row " + juce::String(i), i, false, false);
        scroller.updateContent(keepPosition);
        list.resized();
    }

    NoListDelegate delegate;
    PMList list{&delegate, 0};
    // Declared after the list it shows and does not own, so it is destroyed while the list still
    // exists.
    PMScrollableList scroller;
};
} // namespace

TEST_F(ScrollerTest, ShowsTheListItDoesNotOwn)
{
    EXPECT_EQ(scroller.getViewedComponent(), &list);
    EXPECT_EQ(scroller.getScrollBarThickness(), 4);
    EXPECT_FALSE(scroller.getHorizontalScrollBar().isVisible());
}

TEST_F(ScrollerTest, RowsThatFitGiveAListFivePixelsShortOfTheViewAndNoScrolling)
{
    fill(3, false);
    EXPECT_EQ(scroller.getMaximumVisibleHeight(), 244);
    // Three rows of 24 need 72 pixels, less than the view, so the height is 244 - 5 = 239. The
    // width is 143 - 8 = 135.
    EXPECT_EQ(list.getBounds(), juce::Rectangle<int>(0, 0, 135, 239));
    EXPECT_FALSE(scroller.getVerticalScrollBar().isVisible());
    EXPECT_FALSE(scroller.canScrollVertically());
    // With nothing to scroll, a position of 50 has to be clamped back to 0.
    scroller.setViewPosition(0, 50);
    EXPECT_EQ(scroller.getViewPositionY(), 0);
}

TEST_F(ScrollerTest, MoreRowsGiveAListAsTallAsThemAndAFourPixelBarAtTheRightEdge)
{
    fill(20, false);
    // 20 rows of 24 make 480. The width is the same 135 as without a bar, which leaves 4 pixels
    // between the list and the bar at 139.
    EXPECT_EQ(list.getBounds(), juce::Rectangle<int>(0, 0, 135, 480));
    const auto& bar = scroller.getVerticalScrollBar();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.getBounds(), juce::Rectangle<int>(139, 0, 4, 244));
    EXPECT_FALSE(scroller.getHorizontalScrollBar().isVisible());
    scroller.setViewPosition(0, 1000);
    EXPECT_EQ(scroller.getViewPositionY(), 480 - 244);
}

TEST_F(ScrollerTest, UpdateContentKeepsTheClampedPositionOrGoesToTheTop)
{
    fill(20, false);
    scroller.setViewPosition(0, 200);

    // The rows are cleared and added again, yet the position survives because 200 is below the
    // limit of 480 - 244 = 236.
    fill(20, true);
    EXPECT_EQ(scroller.getViewPositionY(), 200);

    fill(12, true); // 288 pixels of rows: at most 44 down
    EXPECT_EQ(list.getHeight(), 288);
    EXPECT_EQ(scroller.getViewPositionY(), 44);

    fill(20, false);
    EXPECT_EQ(scroller.getViewPositionY(), 0);
}

TEST_F(ScrollerTest, ResizingGoesToTheTopAndSizesTheListAgain)
{
    fill(20, false);
    scroller.setViewPosition(0, 120);
    // 480 pixels of rows are still taller than 300, so the height stays and the width alone
    // changes: 200 - 8 = 192.
    scroller.setBounds(0, 0, 200, 300);
    EXPECT_EQ(scroller.getViewPositionY(), 0);
    EXPECT_EQ(list.getBounds(), juce::Rectangle<int>(0, 0, 192, 480));

    // Scrolls down again, so the second resize has a position to reset.
    scroller.setViewPosition(0, 120);
    scroller.setBounds(0, 0, 200, 600); // taller than the rows
    EXPECT_EQ(scroller.getViewPositionY(), 0);
    // All rows fit now, so the rule for a short list applies: 600 - 5 = 595.
    EXPECT_EQ(list.getHeight(), 595);
}

TEST_F(ScrollerTest, TheBarLooksTheSameHoveredDraggedAndIdle)
{
    auto& bar = scroller.getVerticalScrollBar();
    // Compared by address: the bar must use the scroller's own look and feel, not a default one
    // with equal colours.
    EXPECT_EQ(&bar.getLookAndFeel(), &I::lookAndFeel(scroller));
    EXPECT_EQ(scroller.getLookAndFeel().findColour(juce::ScrollBar::trackColourId), juce::Colour(0xff4e4e4e));
    EXPECT_EQ(scroller.getLookAndFeel().findColour(juce::ScrollBar::thumbColourId), juce::Colour(0xffcccccc));
    EXPECT_EQ(scroller.getLookAndFeel().findColour(juce::ScrollBar::backgroundColourId),
              juce::Colour(0x00000000));

    // Draws a vertical bar of 4 x 244 with its thumb at 60 and 124 long. Both shapes come out 2
    // shorter than asked, the track 242 and the thumb 122.
    const auto draw = [&](bool over, bool down)
    {
        juce::Image target(juce::Image::ARGB, 10, 300, true);
        RecordingContext context(target);
        juce::Graphics g(context);
        // Offsets the framework might pass are ignored: the bar draws from its own origin.
        I::lookAndFeel(scroller).drawScrollbar(g, bar, 3, 7, 4, 244, true, 60, 124, over, down);
        return context.paths;
    };

    const auto idle = draw(false, false);
    ASSERT_EQ(idle.size(), 2u);
    EXPECT_EQ(idle[0].area, juce::Rectangle<float>(0, 0, 4, 242));
    EXPECT_EQ(idle[0].colour, juce::Colour(0xff4e4e4e));
    EXPECT_EQ(idle[1].area, juce::Rectangle<float>(0, 60, 4, 122));
    EXPECT_EQ(idle[1].colour, juce::Colour(0xffcccccc));

    for (auto [over, down] : {std::pair{true, false}, {true, true}, {false, true}})
    {
        SCOPED_TRACE(::testing::Message() << "over " << over << " down " << down);
        const auto other = draw(over, down);
        // Fatal, because the loop below indexes both lists by the idle count.
        ASSERT_EQ(other.size(), idle.size());
        for (size_t i = 0; i < idle.size(); ++i)
        {
            EXPECT_EQ(other[i].area, idle[i].area);
            EXPECT_EQ(other[i].colour, idle[i].colour);
        }
    }
}
