/*
 * Tests a rotary knob by calling its mouse handlers directly, without a window. Input changes the
 * knob's value, and the recording callback shows which notifications went out and in what order. A
 * drag or a double-click is wrapped in a gesture, a wheel step reports only the value, and a write
 * by the owner reports nothing. The painting tests read the recorded picture's opacity and
 * transform, from which the rotation follows.
 */
#include "EditorTestSupport.h"

#include <OMImageKnob.h>
#include <OMImages.h>
#include <gtest/gtest.h>

using namespace editor_test;

namespace
{
class KnobTest : public ::testing::Test
{
protected:
    // The knob stands for parameter 3, the index expected in the recorded calls. At 36 pixels high
    // it is below the 60-pixel limit, so a drag changes the value by 0.0075 per pixel.
    void SetUp() override
    {
        knob.setup(3, "knob_bass", &callback);
        knob.setBounds(0, 0, 36, 36);
        knob.setValue(0.5f);
    }

    // A press at (x, y), drags through the heights given, and a release at the last one.
    void dragVertically(float y, std::initializer_list<float> through, juce::ModifierKeys mods = {})
    {
        // Some tests use heights beyond the knob's own bounds. That works because the handler is
        // called directly and no hit test takes place.
        knob.mouseDown(mouseAt(knob, 18, y, mods));
        float last = y;
        for (float next : through)
        {
            knob.mouseDrag(mouseAt(knob, 18, next, mods, {18, y}));
            last = next;
        }
        knob.mouseUp(mouseAt(knob, 18, last, mods, {18, y}));
    }

    RecordingCallback callback;
    OMImageKnob knob;
};
} // namespace

TEST_F(KnobTest, DragMovesTheValueByHeightRelativeSteps)
{
    struct Case
    {
        int height;
        float dy;
        bool alt;
        float change;
    };
    // Upward movement has a negative dy and raises the value. Ten pixels give 10 * 0.45 / 60 =
    // 0.075 on the small knob and 10 * 0.45 / 100 = 0.045 on the large one.
    const Case cases[] = {
        {36, -10, false, 0.075f},  // 0.45 / 60 per pixel below 60 pixels of height
        {36, -10, true, 0.0075f},  // a tenth with Alt
        {36, 10, false, -0.075f},  // down lowers
        {100, -10, false, 0.045f}, // 0.45 / height above 60 pixels
        {100, -10, true, 0.0045f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "height " << c.height << " dy " << c.dy << " alt " << c.alt);
        knob.setBounds(0, 0, c.height, c.height);
        knob.setValue(0.5f);
        callback.calls.clear();
        dragVertically(50, {50 + c.dy}, c.alt ? alt() : juce::ModifierKeys());
        EXPECT_NEAR(knob.getValue(), 0.5f + c.change, 1e-6);
        EXPECT_EQ(callback.names(),
                  (std::vector<std::string>{"beginGesture", "interactionStarted", "valueChanged",
                                            "interactionEnded", "endGesture"}));
        // The knob passes 0, 0 with the start of an interaction, not the position of the press.
        EXPECT_EQ(callback.calls[1], (Call{"interactionStarted", 3, 0.0f, 0.0f}));
        EXPECT_EQ(callback.calls[2].value, knob.getValue());
    }
}

TEST_F(KnobTest, OnlyMovementSinceTheLastEventCounts)
{
    // Press at 50, then 40 (+0.075), 40 again (nothing), 36 (+0.03).
    dragVertically(50, {40, 40, 36});
    EXPECT_NEAR(knob.getValue(), 0.5f + 0.075f + 0.03f, 1e-6);
    const auto values = callback.reportedValues();
    ASSERT_EQ(values.size(), 3u);
    // The event that did not move is still reported, with the value unchanged.
    EXPECT_EQ(values[0], values[1]);
}

TEST_F(KnobTest, DragPastEitherEndStopsThereAndKeepsReporting)
{
    knob.setValue(0.97f);
    // The first 10 pixels would give 0.97 + 0.075 = 1.045, held at 1.0. The two moves after it
    // cannot raise the value but are reported all the same.
    dragVertically(100, {90, 80, 70});
    EXPECT_EQ(knob.getValue(), 1.0f);
    EXPECT_EQ(callback.reportedValues(), (std::vector<float>{1.0f, 1.0f, 1.0f}));

    callback.calls.clear();
    knob.setValue(0.02f);
    dragVertically(0, {10, 20});
    EXPECT_EQ(knob.getValue(), 0.0f);
    EXPECT_EQ(callback.reportedValues(), (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(KnobTest, WheelStepsReportTheValueAlone)
{
    knob.mouseWheelMove(mouseAt(knob, 18, 18), wheel(0.5f));
    EXPECT_NEAR(knob.getValue(), 0.6f, 1e-6);
    knob.mouseWheelMove(mouseAt(knob, 18, 18, alt()), wheel(0.5f));
    EXPECT_NEAR(knob.getValue(), 0.61f, 1e-6);
    // -5 at 0.2 per unit would take a whole 1.0 off 0.61, so the value stops at 0.
    knob.mouseWheelMove(mouseAt(knob, 18, 18), wheel(-5.0f));
    EXPECT_EQ(knob.getValue(), 0.0f);

    EXPECT_EQ(callback.names(), (std::vector<std::string>{"valueChanged", "valueChanged", "valueChanged"}));
    EXPECT_EQ(callback.reportedValues().back(), 0.0f);
}

TEST_F(KnobTest, DoubleClickRestoresTheDefaultAsAGestureOfItsOwn)
{
    callback.defaultValue = 1.25f; // stored as it is: clamping is for mouse input only
    // Plays the two full clicks that come with a double-click. Each opens and closes a gesture
    // without a valueChanged, since nothing moved.
    for (int click = 0; click < 2; ++click)
    {
        knob.mouseDown(mouseAt(knob, 18, 18));
        knob.mouseUp(mouseAt(knob, 18, 18));
    }
    knob.mouseDoubleClick(mouseAt(knob, 18, 18));

    EXPECT_EQ(knob.getValue(), 1.25f);
    EXPECT_EQ(callback.names(),
              (std::vector<std::string>{
                  "beginGesture", "interactionStarted", "interactionEnded", "endGesture", "beginGesture",
                  "interactionStarted", "interactionEnded", "endGesture", "getDefaultValue", "beginGesture",
                  "interactionStarted", "valueChanged", "interactionEnded", "endGesture"}));
    // The two clicks fill calls 0 to 7, so the default is requested at index 8, before the third
    // gesture opens at 9. The new value follows at 11, inside that gesture.
    EXPECT_EQ(callback.calls[8].paramIndex, 3);
    EXPECT_EQ(callback.calls[11], (Call{"valueChanged", 3, 1.25f, 0.0f}));
    for (auto* sender : std::vector<EComponent*>(callback.senders.begin() + 9, callback.senders.end()))
        EXPECT_EQ(sender, &knob);
}

TEST_F(KnobTest, OwnDisabledFlagBlocksPressDragAndReleaseOnly)
{
    // This is the knob's own flag and not JUCE's enabled state, which the next test covers. It
    // stops the drag and dims the picture to half, while the wheel and the double-click go on
    // working.
    knob.disabled = true;
    dragVertically(50, {40});
    EXPECT_EQ(knob.getValue(), 0.5f);
    EXPECT_TRUE(callback.calls.empty());

    knob.mouseWheelMove(mouseAt(knob, 18, 18), wheel(0.5f));
    EXPECT_NEAR(knob.getValue(), 0.6f, 1e-6);
    callback.defaultValue = 0.25f;
    knob.mouseDoubleClick(mouseAt(knob, 18, 18));
    EXPECT_EQ(knob.getValue(), 0.25f);

    Painting painting(knob);
    ASSERT_EQ(painting.context->images.size(), 1u);
    // The tolerance of one step in 255 allows for an opacity stored as a byte.
    EXPECT_NEAR(painting.context->images[0].opacity, 0.5f, 1.0f / 255);
}

TEST_F(KnobTest, FrameworkDisabledKnobOnlyHearsTheMouseComeAndGo)
{
    // Unlike the knob's own flag, this blocks the wheel and the double-click too. Only entering
    // and leaving are still reported.
    knob.setEnabled(false);
    dragVertically(50, {40});
    knob.mouseWheelMove(mouseAt(knob, 18, 18), wheel(0.5f));
    knob.mouseDoubleClick(mouseAt(knob, 18, 18));
    EXPECT_EQ(knob.getValue(), 0.5f);
    EXPECT_TRUE(callback.calls.empty());

    knob.mouseEnter(mouseAt(knob, 18, 18));
    knob.mouseExit(mouseAt(knob, 40, 18));
    EXPECT_EQ(callback.calls, (std::vector<Call>{{"mouseEntered", 3, 0, 0}, {"mouseExited", 3, 0, 0}}));
}

TEST_F(KnobTest, PictureTurnsThroughThreeQuartersOfACircle)
{
    const auto picture = loadScaledImage("knob_bass");
    ASSERT_TRUE(picture.isValid());

    // Where the top-centre of the picture (the pointer's direction at rest) is drawn.
    struct Case
    {
        float value;
        float x, y;
    };
    // The picture turns about its centre (18, 18), so its top-centre point moves on a circle of
    // radius 18. At 135 degrees to either side it is 18 * 0.7071 = 12.73 away on both axes: (5.27,
    // 30.73) for value 0 and (30.73, 30.73) for value 1.
    const float r = 18.0f, d = 18.0f * 0.70710678f;
    const Case cases[] = {{0.0f, 18 - d, 18 + d}, {0.5f, 18, 18 - r}, {1.0f, 18 + d, 18 + d}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        knob.setValue(c.value);
        Painting painting(knob);
        ASSERT_EQ(painting.context->images.size(), 1u);
        const auto& drawn = painting.context->images[0];
        EXPECT_EQ(drawn.pixels, picture.getPixelData());
        EXPECT_FLOAT_EQ(drawn.opacity, 1.0f);
        // (18, 0) is the top-centre in the picture's own coordinates; the recorded transform takes
        // it to where it is drawn.
        const auto top = juce::Point<float>(18, 0).transformedBy(drawn.transform);
        EXPECT_NEAR(top.x, c.x, 1e-3);
        EXPECT_NEAR(top.y, c.y, 1e-3);
    }

    // Upright, the 1x picture goes down unscaled at whole pixels.
    knob.setValue(0.5f);
    Painting upright(knob);
    EXPECT_TRUE(upright.context->images[0].transform.isOnlyTranslation());
    // The two ends are minus and plus three quarters of pi, 270 degrees apart, with 0 for the
    // upright middle.
    EXPECT_FLOAT_EQ(OMImageKnob::angleForValue(0.0f), -2.3561945f);
    EXPECT_FLOAT_EQ(OMImageKnob::angleForValue(1.0f), 2.3561945f);
}

TEST_F(KnobTest, OwnerWritesReachNobody)
{
    OMImageKnob mix;
    mix.setup(8, "knob_mix", &callback);
    // A knob has a single value, so the index passed here is ignored: writing for 3 and reading
    // for 12 both reach the value of the knob set up as 8.
    mix.setValueFor(3, 0.25f);
    EXPECT_EQ(mix.getValue(), 0.25f);
    EXPECT_EQ(mix.getValueFor(12), 0.25f);
    // Writes by the owner are not clamped, so 2.0 is kept although mouse input stops at 1.
    mix.setValue(2.0f);
    EXPECT_EQ(mix.getValue(), 2.0f);
    EXPECT_TRUE(callback.calls.empty());
}
