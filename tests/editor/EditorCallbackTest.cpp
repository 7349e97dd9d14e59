// The editor as its controls' callback: parameter writes that reach the host, gestures, the
// value pop-up's place and text.

#include "EditorFixture.h"

#include <SharedFontSet.h>

using namespace editor_test;
using I = EditorInspector;

namespace
{
// Adds a view of the recorded host events by parameter; the host and the editor come from
// EditorTest.
class EditorCallback : public EditorTest
{
protected:
    // Returns every event of the parameter in order, the begin and end of a gesture included, not
    // value changes alone.
    std::vector<HostEvent> changesOf(int index) const
    {
        std::vector<HostEvent> result;
        for (const auto& e : host.events)
            if (e.index == index)
                result.push_back(e);
        return result;
    }
};
} // namespace

TEST(EditorValueText, MatchesTheEngineGainsForEachParameter)
{
    struct Case
    {
        int index;
        float value;
        const char* text;
    };
    // Threshold runs as (1 - value) x -36, so 0.5 gives -18. The EQ rows fit a gain of twice the
    // value: 0.5 is 0 dB, and 1 is 20 log10(2) = 6.02, shown as 6.0. The last five rows show the
    // bare value with two decimals.
    const Case cases[] = {
        {pilkparams::inputGain, 0.35f, "-3.0 dB"},
        {pilkparams::inputGain, 1.0f, "6.0 dB"},
        {pilkparams::threshold, 1.0f, "-0.0 dB"}, // (1 - 1) x -36 is a negative zero
        {pilkparams::threshold, 0.0f, "-36.0 dB"},
        {pilkparams::threshold, 0.5f, "-18.0 dB"},
        {pilkparams::outputGain, 1.0f, "0.0 dB"},
        {pilkparams::outputGain, 0.0f, "-inf dB"},
        {pilkparams::outputGain, 0.00001f, "-inf dB"},
        {pilkparams::outputGain, 0.5f, "-6.0 dB"},
        {pilkparams::eqLowGain, 0.5f, "0.0 dB"},
        {pilkparams::eqMidGain, 1.0f, "6.0 dB"},
        {pilkparams::eqHighGain, 0.0f, "-inf dB"},
        {pilkparams::mix, 1.0f, "100.0%"},
        {pilkparams::mix, 0.5f, "50.0%"},
        {pilkparams::makeUpGain, 0.0f, "0.0 dB"},
        {pilkparams::makeUpGain, 1.0f, "20.8 dB"},
        {pilkparams::lookahead, 0.5f, "0.50"},
        {pilkparams::attack, 1.0f / 3.0f, "0.33"},
        {pilkparams::ratio, 2.0f / 3.0f, "0.67"},
        {pilkparams::maximize, 0.0f, "0.00"},
        {pilkparams::brickwall, 1.0f, "1.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PilkatorAudioProcessorEditor::valueText(c.index, c.value), c.text)
            << pilkparams::list[(size_t)c.index].name << " at " << c.value;
}

TEST(EditorValueText, GainTextGoesToMinusInfinityAtTheFloor)
{
    EXPECT_EQ(PilkatorAudioProcessorEditor::gainText(0.0f), "-inf dB");
    EXPECT_EQ(PilkatorAudioProcessorEditor::gainText(-1.0f), "-inf dB");
    EXPECT_EQ(PilkatorAudioProcessorEditor::gainText(0.00001f), "-inf dB");
    // The floor is inclusive: 0.00001 is -100 dB and already reads as minus infinity. One percent
    // above it, 20 log10(0.0000101) = -99.91 is shown as a number.
    EXPECT_EQ(PilkatorAudioProcessorEditor::gainText(0.0000101f), "-99.9 dB");
    EXPECT_EQ(PilkatorAudioProcessorEditor::gainText(1.0f), "0.0 dB");
    EXPECT_EQ(PilkatorAudioProcessorEditor::gainText(0.1f), "-20.0 dB");
}

TEST_F(EditorCallback, NamesAndDefaultsFollowTheParameterList)
{
    for (int i = 0; i < pilkparams::count; ++i)
    {
        EXPECT_EQ(editor->getParameterName(i), parameter(i).getName(100)) << i;
        EXPECT_EQ(editor->getParameterText(i), parameter(i).getName(100)) << i;
        EXPECT_EQ(editor->getDefaultValue(i), parameter(i).getDefaultValue()) << i;
    }
    hostSets(pilkparams::mix, 0.25f);
    EXPECT_EQ(editor->getParameterValue(pilkparams::mix), 0.25f);
}

// Calls interactionStarted directly, without a mouse, so the placing is tested apart from the
// knob's own handling. Every expected box is 44 x 18.
TEST_F(EditorCallback, PopupSitsAboveEachKnob)
{
    struct Case
    {
        OMImageKnob& knob;
        juce::Rectangle<int> popup;
    };
    auto& e = *editor;
    const Case cases[] = {
        {I::bassKnob(e), {616, 241, 44, 18}},
        {I::mixKnob(e), {36, 127, 44, 18}},
        {I::makeUpKnob(e), {949, 128, 44, 18}},
    };
    for (const auto& c : cases)
    {
        editor->interactionStarted(&c.knob, c.knob.getParamIndex(), {});
        EXPECT_EQ(I::popup(e).getBounds(), c.popup) << c.knob.getParamIndex();
    }
    // Mid and treble are taken from the controls by parameter index. Their boxes follow the bass
    // one in steps of 60 pixels: 616, 676, 736.
    auto& mid = *I::controls(e)[pilkparams::eqMidGain];
    auto& treble = *I::controls(e)[pilkparams::eqHighGain];
    editor->interactionStarted(&mid, pilkparams::eqMidGain, {});
    EXPECT_EQ(I::popup(e).getBounds(), juce::Rectangle<int>(676, 241, 44, 18));
    editor->interactionStarted(&treble, pilkparams::eqHighGain, {});
    EXPECT_EQ(I::popup(e).getBounds(), juce::Rectangle<int>(736, 241, 44, 18));
}

TEST_F(EditorCallback, PopupRidesOnTheZoneOutlineOfTheValueControl)
{
    struct Case
    {
        int index;
        float value;
        juce::Point<int> topLeft;
    };
    // Each zone keeps its own column while the height follows the value: y is 15 at 1 and 102 at
    // 0, so the box moves 87 pixels over the full range.
    const Case cases[] = {
        {0, 1.0f, {210, 15}},  {0, 0.0f, {210, 102}}, {1, 1.0f, {490, 15}},
        {1, 0.0f, {490, 102}}, {2, 1.0f, {769, 15}},  {2, 0.0f, {769, 102}},
    };
    auto& control = I::valueControl(*editor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "zone " << c.index << " at " << c.value);
        // Placed from the parameter's value when the interaction starts...
        hostSets(c.index, c.value);
        editor->interactionStarted(&control, c.index, {});
        EXPECT_EQ(I::popup(*editor).getBounds(), juce::Rectangle<int>(c.topLeft.x, c.topLeft.y, 44, 18));

        // ...and again for every new value while it lasts.
        hostSets(c.index, 0.5f);
        // The interaction starts at 0.5, away from the expected place, so it is valueChanged that
        // must bring the box there.
        editor->interactionStarted(&control, c.index, {});
        editor->valueChanged(&control, c.index, c.value);
        EXPECT_EQ(I::popup(*editor).getPosition(), c.topLeft);
    }
}

TEST_F(EditorCallback, KnobDragReachesTheParameterInsideOneGesture)
{
    auto& knob = I::bassKnob(*editor);
    auto& popup = I::popup(*editor);
    ASSERT_EQ(parameter(3).getValue(), 0.5f);

    knob.mouseDown(mouseAt(knob, 18, 18));
    EXPECT_TRUE(popup.shown);
    EXPECT_EQ(popup.getBounds(), juce::Rectangle<int>(616, 241, 44, 18));

    float last = 0.0f;
    // Moves upwards from the press at 18, 18 and far beyond the knob: the value must stop at 1,
    // not run past it.
    for (float y : {10.0f, 0.0f, -40.0f, -100.0f})
        knob.mouseDrag(mouseAt(knob, 18, y, {}, {18, 18}));
    last = parameter(3).getValue();
    EXPECT_EQ(last, 1.0f);
    EXPECT_EQ(popup.getBounds(), juce::Rectangle<int>(616, 241, 44, 18)); // knobs keep the box still

    knob.mouseUp(mouseAt(knob, 18, -100, {}, {18, 18}));
    EXPECT_FALSE(popup.shown);

    const auto events = changesOf(3);
    // Begin, at least two changes and end, so the value must reach the host during the drag and
    // not just once.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front().kind, "begin");
    EXPECT_EQ(events.back().kind, "end");
    float previous = 0.5f;
    // Leaves out the first and last event. Each change must be strictly larger, so a repeated
    // event after the knob has reached 1 would fail.
    for (size_t i = 1; i + 1 < events.size(); ++i)
    {
        EXPECT_EQ(events[i].kind, "change");
        EXPECT_GT(events[i].value, previous);
        previous = events[i].value;
    }
    EXPECT_EQ(previous, 1.0f);
    // changesOf sees one parameter only; equal counts show that no event came for another.
    EXPECT_EQ(events.size(), host.events.size()); // nothing else was touched
}

TEST_F(EditorCallback, PopupTextFollowsTheKnob)
{
    auto& knob = I::bassKnob(*editor);
    auto& popup = I::popup(*editor);
    // The text is the pop-up's own; the glyphs it draws show it (spaces draw nothing).
    const auto drawn = [&]
    {
        // Paints afresh on each call, so every check sees the text as it is at that moment.
        Painting p(popup);
        std::vector<int> glyphs;
        for (const auto& g : p.context->glyphs)
            glyphs.push_back(g.glyph);
        return glyphs;
    };
    const auto glyphs = [](const char* text) { return glyphsOf(SharedFontSet::get()->firstFont, text); };

    knob.mouseDown(mouseAt(knob, 18, 18));
    EXPECT_EQ(drawn(), glyphs("0.0dB"));
    knob.mouseDrag(mouseAt(knob, 18, -100, {}, {18, 18}));
    EXPECT_EQ(drawn(), glyphs("6.0dB"));
    knob.mouseUp(mouseAt(knob, 18, -100, {}, {18, 18}));
    EXPECT_EQ(drawn(), glyphs("6.0dB"));

    // A wheel step updates the text of the hidden pop-up and leaves it hidden.
    knob.mouseWheelMove(mouseAt(knob, 18, 18), wheel(-1.0f));
    EXPECT_FALSE(popup.shown);
    // The wheel test below expects 0.05 for a step of 0.25, so -1 takes the value from 1 to 0.8.
    // Twice that is a gain of 1.6, and 20 log10(1.6) = 4.08.
    EXPECT_EQ(drawn(), glyphs("4.1dB"));
}

TEST_F(EditorCallback, ValueControlDragMovesThePopupAlongTheZone)
{
    auto& control = I::valueControl(*editor);
    // Both the parameter and the control are set to 1, so the drag starts from the same value in
    // each. Clearing the events afterwards keeps this set-up out of the checks on the gesture.
    hostSets(pilkparams::inputGain, 1.0f);
    control.setValueFor(pilkparams::inputGain, 1.0f);
    host.events.clear();

    // The left zone, a quarter in: x 90 of 748.
    control.mouseDown(mouseAt(control, 90, 100));
    EXPECT_TRUE(I::popup(*editor).shown);
    EXPECT_EQ(I::popup(*editor).getPosition(), juce::Point<int>(210, 15));
    // Ends far below the start, so the value must stop at 0 and the box at y 102, the place the
    // zone test expects for 0.
    for (float y : {150.0f, 300.0f, 600.0f})
        control.mouseDrag(mouseAt(control, 90, y, {}, {90, 100}));
    EXPECT_EQ(parameter(pilkparams::inputGain).getValue(), 0.0f);
    EXPECT_EQ(I::popup(*editor).getPosition(), juce::Point<int>(210, 102));
    control.mouseUp(mouseAt(control, 90, 600, {}, {90, 100}));
    EXPECT_FALSE(I::popup(*editor).shown);

    const auto kinds = host.kinds();
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds.front(), "begin");
    EXPECT_EQ(kinds.back(), "end");
    // The control serves several zones, so this shows that the drag changes just the one it
    // started in.
    for (const auto& e : host.events)
        EXPECT_EQ(e.index, pilkparams::inputGain);
}

TEST_F(EditorCallback, WheelStepChangesTheParameterWithoutGestureOrPopup)
{
    auto& knob = I::bassKnob(*editor);
    knob.mouseWheelMove(mouseAt(knob, 18, 18), wheel(0.25f));
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].kind, "change");
    EXPECT_EQ(host.events[0].index, 3);
    // A quarter step adds 0.05 to the default of 0.5.
    EXPECT_FLOAT_EQ(parameter(3).getValue(), 0.55f);
    EXPECT_FALSE(I::popup(*editor).shown);
}

TEST_F(EditorCallback, DoubleClickRestoresTheDefaultAsOneGesture)
{
    hostSets(pilkparams::mix, 0.3f);
    // Runs before the events are cleared, so nothing it may send to the host is counted.
    tick();
    host.events.clear();

    auto& knob = I::mixKnob(*editor);
    knob.mouseDoubleClick(mouseAt(knob, 18, 18));
    EXPECT_EQ(parameter(pilkparams::mix).getValue(), 1.0f);
    // Begin and end are expected with a value of 0. Comparing the whole list fixes the order and
    // rules out extra events.
    const std::vector<HostEvent> expected = {
        {"begin", pilkparams::mix, 0.0f}, {"change", pilkparams::mix, 1.0f}, {"end", pilkparams::mix, 0.0f}};
    EXPECT_EQ(host.events, expected);
    EXPECT_FALSE(I::popup(*editor).shown); // shown and hidden again at once
}

TEST_F(EditorCallback, SwitchClickOnMaximizeRepaintsTheWholeEditorAndLeavesThePopupHidden)
{
    auto& maximize = I::maximizeSwitch(*editor);
    // Starting at 1 makes the click on position 0 a real change of value.
    ASSERT_EQ(parameter(pilkparams::maximize).getValue(), 1.0f);
    auto& repaints = recordRepaints();

    // A click on the left half picks position 0.
    maximize.mouseDown(mouseAt(maximize, 10, 15));
    maximize.mouseUp(mouseAt(maximize, 10, 15));
    EXPECT_EQ(parameter(pilkparams::maximize).getValue(), 0.0f);
    // Exactly one: begin, change and end together must not ask for three.
    EXPECT_EQ(repaints.wholeRepaints, 1);
    EXPECT_FALSE(I::popup(*editor).shown);
    const std::vector<HostEvent> expected = {{"begin", pilkparams::maximize, 0.0f},
                                             {"change", pilkparams::maximize, 0.0f},
                                             {"end", pilkparams::maximize, 0.0f}};
    EXPECT_EQ(host.events, expected);

    // Other switches repaint only themselves.
    repaints.clear();
    auto& attack = I::attackSwitch(*editor);
    attack.mouseDown(mouseAt(attack, 70, 15));
    attack.mouseUp(mouseAt(attack, 70, 15));
    EXPECT_FLOAT_EQ(parameter(pilkparams::attack).getValue(), 2.0f / 3.0f);
    EXPECT_EQ(repaints.wholeRepaints, 0);
    EXPECT_FALSE(I::popup(*editor).shown);
}
