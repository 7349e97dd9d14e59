/*
 * Drives a control that holds three values side by side by calling its mouse handlers directly,
 * and compares what it reports to a recording callback. The fixture puts all three values at 0.5
 * on a 748 by 215 control, so the expected results are 0.5 plus a change. A press picks the zone
 * from its x, vertical movement changes that zone's value, and the release closes the gesture. The
 * last test paints the control instead and checks where the first label lands.
 */
#include "EditorTestSupport.h"

#include <PilkValues.h>
#include <SharedFontSet.h>
#include <gtest/gtest.h>

using namespace editor_test;

namespace
{
class ValueControlTest : public ::testing::Test
{
protected:
    // The callback is attached before the values are written, so a setValueFor that reported
    // anything would leave calls behind and break the tests that compare the whole list.
    void SetUp() override
    {
        control.callback = &callback;
        control.setBounds(0, 0, 748, 215);
        for (int i = 0; i < 3; ++i)
            control.setValueFor(i, 0.5f);
    }

    // Sends one press, a drag event per point and a release at the last point reached, or at the
    // press point if the list is empty. Drags and release are also given the press position.
    void drag(float x, float y, std::initializer_list<juce::Point<float>> through,
              juce::ModifierKeys mods = {})
    {
        control.mouseDown(mouseAt(control, x, y, mods));
        juce::Point<float> last{x, y};
        for (auto p : through)
        {
            control.mouseDrag(mouseAt(control, p.x, p.y, mods, {x, y}));
            last = p;
        }
        control.mouseUp(mouseAt(control, last.x, last.y, mods, {x, y}));
    }

    // Declared before the control, which holds a pointer to it, so it is destroyed after the
    // control.
    RecordingCallback callback;
    PilkValues control;
};
} // namespace

TEST_F(ValueControlTest, ZonesMeetInTheMiddleOfEachTransition)
{
    struct Case
    {
        float x;
        int parameter;
    };
    // The inner pairs straddle the borders: 235 is the last pixel of zone 0 and 236 the first of
    // zone 1, and likewise 512 and 513. 0 and 747 are the outermost pixels.
    for (const auto& c : {Case{0, 0}, Case{235, 0}, Case{236, 1}, Case{512, 1}, Case{513, 2}, Case{747, 2}})
    {
        SCOPED_TRACE(c.x);
        callback.calls.clear();
        control.mouseDown(mouseAt(control, c.x, 40));
        EXPECT_EQ(callback.calls, (std::vector<Call>{{"beginGesture", c.parameter, 0, 0},
                                                     {"interactionStarted", c.parameter, c.x, 40}}));
        // Ends the gesture before the next press; the calls this records are dropped by the clear
        // at the top of the loop.
        control.mouseUp(mouseAt(control, c.x, 40));
    }
}

TEST_F(ValueControlTest, DragKeepsChangingTheZoneItStartedIn)
{
    // The path crosses zones 1 and 2, but the press at x = 100 has fixed zone 0. It climbs 10
    // pixels at 0.01 each, so 0.5 becomes 0.6.
    drag(100, 150, {{300, 145}, {700, 140}});
    EXPECT_NEAR(control.getValueFor(0), 0.6f, 1e-6);
    EXPECT_EQ(control.getValueFor(1), 0.5f);
    EXPECT_EQ(control.getValueFor(2), 0.5f);
    EXPECT_EQ(callback.names(),
              (std::vector<std::string>{"beginGesture", "interactionStarted", "valueChanged", "valueChanged",
                                        "interactionEnded", "endGesture"}));
    for (const auto& c : callback.calls)
        EXPECT_EQ(c.paramIndex, 0);
    EXPECT_NEAR(callback.reportedValues().back(), 0.6f, 1e-6);

    // A tenth with Alt.
    callback.calls.clear();
    drag(400, 150, {{400, 140}}, alt());
    EXPECT_NEAR(control.getValueFor(1), 0.51f, 1e-6);
}

TEST_F(ValueControlTest, DragPastTheEndsStopsThereAndStillReports)
{
    // The first move of 70 pixels would give 1.2 and is held at 1.0. The second changes nothing
    // and is still reported, hence two equal values.
    drag(600, 100, {{600, 30}, {600, 0}});
    EXPECT_EQ(control.getValueFor(2), 1.0f);
    EXPECT_EQ(callback.reportedValues(), (std::vector<float>{1.0f, 1.0f}));

    callback.calls.clear();
    drag(600, 0, {{600, 100}});
    EXPECT_EQ(control.getValueFor(2), 0.0f);
    EXPECT_EQ(callback.reportedValues(), (std::vector<float>{0.0f}));
}

TEST_F(ValueControlTest, WheelChangesTheZoneUnderTheMouseWithoutAGesture)
{
    // A wheel delta of 1 is worth 0.2, so 0.5 adds 0.1, or 0.01 with Alt. The -4 further down
    // would take zone 2 to -0.3 and is held at 0.
    control.mouseWheelMove(mouseAt(control, 400, 100), wheel(0.5f));
    EXPECT_NEAR(control.getValueFor(1), 0.6f, 1e-6);
    control.mouseWheelMove(mouseAt(control, 10, 100, alt()), wheel(0.5f));
    EXPECT_NEAR(control.getValueFor(0), 0.51f, 1e-6);
    control.mouseWheelMove(mouseAt(control, 700, 100), wheel(-4.0f));
    EXPECT_EQ(control.getValueFor(2), 0.0f);
    EXPECT_EQ(callback.names(), (std::vector<std::string>{"valueChanged", "valueChanged", "valueChanged"}));
    EXPECT_EQ(callback.calls[0].paramIndex, 1);
    EXPECT_EQ(callback.calls[1].paramIndex, 0);
    EXPECT_EQ(callback.calls[2].paramIndex, 2);
}

TEST_F(ValueControlTest, DoubleClickRestoresTheZoneDefaultAsOneGesture)
{
    callback.defaultValue = 1.5f; // stored unclamped
    control.mouseDoubleClick(mouseAt(control, 600, 77));
    EXPECT_EQ(control.getValueFor(2), 1.5f);
    EXPECT_EQ(callback.calls, (std::vector<Call>{{"getDefaultValue", 2, 0, 0},
                                                 {"beginGesture", 2, 0, 0},
                                                 {"interactionStarted", 2, 600, 77},
                                                 {"valueChanged", 2, 1.5f, 0},
                                                 {"interactionEnded", 2, 0, 0},
                                                 {"endGesture", 2, 0, 0}}));

    // The double-click does not start a drag: a following drag without a press changes nothing.
    callback.calls.clear();
    control.mouseDrag(mouseAt(control, 600, 10));
    EXPECT_TRUE(callback.calls.empty());
}

TEST_F(ValueControlTest, ValuesAreReadAndWrittenPerParameter)
{
    control.setValueFor(1, 2.0f); // owners' writes are stored as they are
    EXPECT_EQ(control.getValueFor(1), 2.0f);
    // Index 7 belongs to no zone: the write is dropped, and reading it back gives 0, not 0.25.
    control.setValueFor(7, 0.25f);
    EXPECT_EQ(control.getValueFor(7), 0.0f);
    EXPECT_EQ(control.getValueFor(0), 0.5f);
    EXPECT_EQ(control.getValueFor(1), 2.0f);
    EXPECT_EQ(control.getValueFor(2), 0.5f);
    EXPECT_TRUE(callback.calls.empty());
}

TEST_F(ValueControlTest, LabelsMoveBelowTheOutlineFromEightTenthsUp)
{
    auto* fonts = SharedFontSet::acquire(embeddedFont(), embeddedFont(), embeddedFont());
    const auto input = glyphsOf(fonts->firstFont.withHeight(11.0f), "INPUT");
    const float half = 107.5f, room = 101.5f, centre = 748 * 0.25f * 0.5f;

    for (float value : {0.79f, 0.8f})
    {
        SCOPED_TRACE(value);
        control.setValueFor(0, value);
        Painting painting(control);
        const auto& glyphs = painting.context->glyphs;
        ASSERT_GE(glyphs.size(), input.size());

        // For 0.79 the outline is at 107.5 - 0.761 * 101.5 = 30.26 and the box starts at
        // floor(14.26) = 14. For 0.8 it is at 29.35 and the box starts at floor(34.35) = 34.
        const float outline = half - (0.9f * value + 0.05f) * room;
        const float boxTop = std::floor(value < 0.8f ? outline - 16.0f : outline + 5.0f);
        for (size_t i = 0; i < input.size(); ++i)
        {
            EXPECT_EQ(glyphs[i].glyph, input[i]);
            EXPECT_FLOAT_EQ(glyphs[i].fontHeight, 11.0f);
            EXPECT_GT(glyphs[i].y, boxTop);
            EXPECT_LE(glyphs[i].y, boxTop + 15.0f);
            EXPECT_NEAR(glyphs[i].x, centre, 30.0f);
        }
        // The glyph's y is its baseline, so the top of the letters is taken as seven tenths of the
        // font height above it.
        if (value < 0.8f)
            EXPECT_LT(glyphs[0].y, outline); // above the outline
        else
            EXPECT_GT(glyphs[0].y - 11.0f * 0.7f, outline + 3.0f); // letters below the tick
    }
    SharedFontSet::release();
}
