// The text lists: which releases select and report a row, the delete button, the empty list's
// text and what repaints when the selection moves.

#include "PanelTestSupport.h"

using namespace panel_test;
using I = PresetPanelInspector;

namespace
{
// Sends presses and releases to the rows of a PMList and compares the delegate's calls, the
// highlighted rows, the repaints and the drawing with exact expected values. The fixture's list
// sits in a scroller and reports to a delegate that stores its calls in order, while the inspector
// reads the state that rows do not publish. The record only grows, so a test that clicks in
// several steps clears it between them. Tests that need other rows or another delegate build a
// small list of their own.
class RecordingListDelegate : public PMList::Delegate
{
public:
    void itemSelected(int listId, int index) override { calls.push_back({"selected", listId, index}); }
    void itemDeleteClicked(int listId, int index) override { calls.push_back({"delete", listId, index}); }

    struct Call
    {
        std::string name;
        int listId, index;
        // Lets a test compare whole vectors of calls, so a missing call, an extra one or a wrong
        // order fails as surely as a wrong argument.
        bool operator==(const Call& o) const
        {
            return name == o.name && listId == o.listId && index == o.index;
        }
    };
    std::vector<Call> calls;
};

// Found by argument-dependent lookup when an expectation fails, so the message shows selected(1,
// 105) and not raw bytes.
std::ostream& operator<<(std::ostream& os, const RecordingListDelegate::Call& c)
{
    return os << c.name << "(" << c.listId << ", " << c.index << ")";
}

using Calls = std::vector<RecordingListDelegate::Call>;

// Twenty rows (index values 100 and up, the fourth selected) in a scroller, as the panel
// shows its presets.
class ListTest : public ::testing::Test
{
protected:
    // Twenty rows of 24 pixels need 480, against 244 visible, so the scrolling tests have room to
    // move. The width of 176 leaves 168 for the rows.
    void SetUp() override
    {
        scroller.setupList(&list);
        // Odd positions can be deleted and even ones cannot: row(5) has a delete button, row(4)
        // has none, and row(3) with value 103 starts selected.
        for (int i = 0; i < 20; ++i)
            list.addItem("Preset " + juce::String(i), 100 + i, i % 2 == 1, i == 3);
        scroller.setBounds(0, 0, 176, 244);
        scroller.updateContent(false);
        list.resized();
    }

    // Takes the place in the list, not the index value that is reported: row(5) carries 105.
    PMList::Item& row(int position) { return *I::items(list)[(size_t)position]; }

    // Collects every highlighted row in list order, so a second one left highlighted shows up as
    // an extra element.
    std::vector<int> selectedIndices()
    {
        std::vector<int> result;
        for (auto* item : I::items(list))
            if (I::selected(*item))
                result.push_back(I::index(*item));
        return result;
    }

    // The list keeps a pointer to the delegate and the scroller is handed the list. Members are
    // destroyed in reverse order, so each goes before the one it refers to.
    RecordingListDelegate delegate;
    PMList list{&delegate, 1};
    PMScrollableList scroller;
};
} // namespace

TEST_F(ListTest, RowsAreTwentyFourPixelsHighInListOrder)
{
    ASSERT_EQ(list.getNumItems(), 20);
    EXPECT_EQ(row(0).getBounds(), juce::Rectangle<int>(0, 0, 168, 24));
    EXPECT_EQ(row(19).getBounds(), juce::Rectangle<int>(0, 456, 168, 24));

    // Whatever the list's height: a taller list leaves the rest empty.
    PMList few(&delegate, 0);
    few.addItem("One", 0, false, false);
    few.addItem("Two", 1, false, false);
    few.setBounds(0, 0, 143, 239);
    EXPECT_EQ(I::items(few)[1]->getBounds(), juce::Rectangle<int>(0, 24, 143, 24));
}

// A release counts when it lands within the row's 168 x 24 pixels, the row is not selected yet and
// the view has moved by at most one pixel since the press. The edges are half open: (167, 23) is
// in, x = 168 or y = 24 is out.
TEST_F(ListTest, AReleaseSelectsAndReportsOnlyAnUnselectedRowThatDidNotScrollAway)
{
    struct Case
    {
        const char* what;
        int position;
        juce::Point<float> release; // in the row
        int scrolledBy;             // between press and release, in pixels (down is positive)
        bool fires;
    };
    const Case cases[] = {
        {"inside", 5, {50, 12}, 0, true},
        {"the row's first pixel", 5, {0, 0}, 0, true},
        {"the row's last pixel", 5, {167, 23}, 0, true},
        {"below the row", 5, {50, 24}, 0, false},
        {"above the row", 5, {50, -1}, 0, false},
        {"right of the row", 5, {168, 12}, 0, false},
        {"the selected row", 3, {50, 12}, 0, false},
        {"scrolled by 1 pixel", 5, {50, 12}, 1, true},
        {"scrolled back by 1 pixel", 5, {50, 12}, -1, true},
        {"scrolled by 2 pixels", 5, {50, 12}, 2, false},
        {"scrolled back by 2 pixels", 5, {50, 12}, -2, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A case that fires leaves 105 selected. Without this reset the next case would press a
        // selected row and report nothing.
        list.setSelectedIndex(103);
        // Starting at 10 leaves room to scroll back. From 0 the cases of -1 and -2 could not move
        // the view up.
        scroller.setViewPosition(0, 10);
        delegate.calls.clear();

        auto& r = row(c.position);
        r.mouseDown(mouseAt(r, 50, 12));
        scroller.setViewPosition(0, 10 + c.scrolledBy);
        // The release is given in the row's own coordinates, together with the point of the press.
        r.mouseUp(mouseAt(r, c.release.x, c.release.y, {}, {50, 12}));

        const int index = I::index(r);
        if (c.fires)
        {
            EXPECT_EQ(delegate.calls, (Calls{{"selected", 1, index}}));
            EXPECT_EQ(selectedIndices(), std::vector<int>{index});
        }
        else
        {
            EXPECT_TRUE(delegate.calls.empty());
            EXPECT_EQ(selectedIndices(), std::vector<int>{103});
        }
    }
}

TEST_F(ListTest, TheListIsSelectedBeforeItsOwnerHearsOfIt)
{
    // Filled while the report is running, not after the click, so it holds the selection as the
    // owner sees it. A list that reported first and highlighted later would leave 7 here.
    std::vector<int> selectedWhenTold;
    struct Delegate : RecordingListDelegate
    {
        std::function<void()> onSelect;
        void itemSelected(int listId, int index) override
        {
            RecordingListDelegate::itemSelected(listId, index);
            onSelect();
        }
    } d;
    PMList l(&d, 0);
    l.addItem("A", 7, false, true);
    l.addItem("B", 8, false, false);
    l.setBounds(0, 0, 100, 48);
    // Set before the first click, because itemSelected calls it without a check and an empty
    // std::function throws.
    d.onSelect = [&]
    {
        for (auto* item : I::items(l))
            if (I::selected(*item))
                selectedWhenTold.push_back(I::index(*item));
    };
    auto& b = *I::items(l)[1];
    click(b, 10, 10);
    EXPECT_EQ(d.calls, (Calls{{"selected", 0, 8}}));
    EXPECT_EQ(selectedWhenTold, std::vector<int>{8});
}

TEST_F(ListTest, ADeleteButtonReportsItsRowWithoutSelectingIt)
{
    auto& r = row(5); // deletable
    auto& bin = I::deleteButton(r);
    EXPECT_TRUE(bin.isVisible());
    EXPECT_EQ(bin.getParentComponent(), &r);
    // The button takes the last 20 pixels of the row, 168 - 20 = 148, so a press at x = 160 lands
    // on it and not on the row.
    EXPECT_EQ(bin.getBounds(), juce::Rectangle<int>(148, 0, 20, 24));
    EXPECT_EQ(r.getComponentAt(160, 12), &bin);
    expectButtonPictures(bin, "pm_delete2x_png", "pm_delete_down2x_png", "pm_delete2x_png");
    // 18 x 18 centred in 20 x 24: (20 - 18) / 2 = 1 across and (24 - 18) / 2 = 3 down.
    EXPECT_EQ(pictureDrawnBy(bin).destination, juce::Rectangle<float>(1, 3, 18, 18));

    click(bin, 10, 12);
    EXPECT_EQ(delegate.calls, (Calls{{"delete", 1, 105}}));
    EXPECT_EQ(selectedIndices(), std::vector<int>{103});

    // The selected row's button reports too, and the scrolling test does not apply to it.
    list.addItem("Selected", 200, true, true);
    // Lays out the row just added, as the list already had its size.
    list.resized();
    delegate.calls.clear();
    auto& selectedBin = I::deleteButton(*I::items(list).back());
    selectedBin.mouseDown(mouseAt(selectedBin, 10, 12));
    // Far more than the one pixel a row's own release tolerates.
    scroller.setViewPosition(0, 30);
    selectedBin.mouseUp(mouseAt(selectedBin, 10, 12));
    EXPECT_EQ(delegate.calls, (Calls{{"delete", 1, 200}}));

    // Rows that cannot be deleted have no button among their children.
    EXPECT_FALSE(I::deleteButton(row(4)).isVisible());
    EXPECT_EQ(row(4).getNumChildComponents(), 0);
}

TEST_F(ListTest, AnOwnerMayRefillTheListFromItsReport)
{
    // The view refills lists from their reports; the row that reported is gone on return.
    struct Refilling : PMList::Delegate
    {
        PMList* list = nullptr;
        int reports = 0;
        // Runs inside the mouse handler of a row that clearItems removes, so after the report
        // neither the row nor its button may touch its own members.
        void refill()
        {
            ++reports;
            list->clearItems();
            // Deletable, so that the second click below finds a delete button on the new row.
            list->addItem("Fresh", 1, true, false);
            list->resized();
        }
        void itemSelected(int, int) override { refill(); }
        void itemDeleteClicked(int, int) override { refill(); }
    } owner;
    PMList l(&owner, 1);
    owner.list = &l;
    l.addItem("Old", 0, true, false);
    l.setBounds(0, 0, 100, 48);
    l.setVisible(true);

    click(*I::items(l)[0], 10, 10);
    EXPECT_EQ(owner.reports, 1);
    click(I::deleteButton(*I::items(l)[0]), 5, 5);
    EXPECT_EQ(owner.reports, 2);
    EXPECT_EQ(l.getNumItems(), 1);
}

TEST_F(ListTest, SetSelectedIndexHighlightsEveryRowOfThatValueAndRepaintsOnlyChangedRows)
{
    PMList l(&delegate, 0);
    // The value 5 occurs twice, to show that a selection goes by value and not by position.
    for (int v : {4, 5, 5, 6})
        l.addItem("Row", v, false, v == 4);
    l.setBounds(0, 0, 100, 96);
    l.setVisible(true);
    // Recording starts after the layout, so only what the selection repaints is counted.
    auto& repaints = recordRepaints(l);

    l.setSelectedIndex(5);
    EXPECT_EQ(repaints.wholeRepaints, 0);
    // Row 0 loses its highlight and rows 1 and 2 gain it. Row 3 was plain and stays plain, so its
    // area at y = 72 is missing.
    EXPECT_EQ(repaints.areas,
              (std::vector<juce::Rectangle<int>>{{0, 0, 100, 24}, {0, 24, 100, 24}, {0, 48, 100, 24}}));
    std::vector<bool> highlighted;
    for (auto* item : I::items(l))
        highlighted.push_back(I::selected(*item));
    EXPECT_EQ(highlighted, (std::vector<bool>{false, true, true, false}));

    repaints.clear();
    // The same value again changes no row, so nothing may repaint.
    l.setSelectedIndex(5);
    EXPECT_TRUE(repaints.areas.empty());

    l.setSelectedIndex(-1); // no row has it: none highlighted
    EXPECT_EQ(repaints.areas, (std::vector<juce::Rectangle<int>>{{0, 24, 100, 24}, {0, 48, 100, 24}}));
    for (auto* item : I::items(l))
        EXPECT_FALSE(I::selected(*item));
}

TEST_F(ListTest, RowsDrawTheirNameAndOnlyTheSelectedOneItsHighlight)
{
    auto font = I::font(row(3));
    EXPECT_FLOAT_EQ(font.getHeight(), 13.0f);
    EXPECT_FLOAT_EQ(I::listFont(list).getHeight(), 13.0f);

    Painting selected(row(3));
    ASSERT_FALSE(selected.context->rects.empty());
    EXPECT_EQ(selected.context->rects[0].area, juce::Rectangle<float>(0, 0, 168, 24));
    EXPECT_EQ(selected.context->rects[0].colour, juce::Colour(0xff555555));
    EXPECT_EQ(drawnGlyphs(*selected.context), glyphsOf(font, "Preset3")); // spaces draw nothing
    for (const auto& g : selected.context->glyphs)
    {
        EXPECT_EQ(g.colour, juce::Colour(0xffffffff));
        EXPECT_FLOAT_EQ(g.fontHeight, 13.0f);
    }
    // A range of one pixel, since the start of the text may fall on a fraction.
    EXPECT_GE(selected.context->glyphs.front().x, 5.0f);
    EXPECT_LT(selected.context->glyphs.front().x, 6.0f);

    Painting plain(row(4));
    EXPECT_TRUE(plain.context->rects.empty());
    EXPECT_FALSE(plain.context->glyphs.empty());

    // The list itself draws nothing while it has rows.
    Painting whole(list);
    EXPECT_TRUE(whole.context->glyphs.empty());
    EXPECT_TRUE(whole.context->rects.empty());
}

TEST_F(ListTest, AnEmptyListSaysSoCentredInItsFont)
{
    PMList empty(&delegate, 0);
    empty.setBounds(0, 0, 143, 239);
    // A copy, taken before any row exists. Both heights checked below are derived from it, so
    // later changes to the list's font do not alter the expectation.
    const auto font = I::listFont(empty);
    EXPECT_FLOAT_EQ(font.getHeight(), 14.0f) << "the framework's default until a row is built";

    // An ASSERT in here leaves only the lambda; the test itself goes on with its next step.
    const auto check = [&](float height)
    {
        Painting painting(empty);
        const auto& glyphs = painting.context->glyphs;
        EXPECT_EQ(drawnGlyphs(*painting.context), glyphsOf(font.withHeight(height), "[EMPTY]"));
        ASSERT_FALSE(glyphs.empty());
        for (const auto& g : glyphs)
        {
            EXPECT_EQ(g.colour, juce::Colour(0xff202020));
            EXPECT_FLOAT_EQ(g.fontHeight, height);
        }
        // The text is centred when the space left over is split evenly, to within a pixel.
        const auto width = font.withHeight(height).getStringWidthFloat("[EMPTY]");
        EXPECT_NEAR(glyphs.front().x, (143.0f - width) / 2.0f, 1.0f);
    };
    check(14.0f);

    empty.addItem("One", 0, false, false);
    empty.resized();
    EXPECT_TRUE(Painting(empty).context->glyphs.empty());

    // Removes the rows and brings the text back, but does not reset the font's height.
    empty.clearItems();
    EXPECT_EQ(empty.getNumChildComponents(), 0);
    check(13.0f); // the first row set the list's font to 13
}
