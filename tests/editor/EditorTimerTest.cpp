// The editor's timer, ticked by hand: parameters into controls, the make-up knob's dimming,
// the meters and the pop-up's fade.

#include "EditorFixture.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace editor_test;
using I = EditorInspector;

namespace
{
class EditorTimer : public EditorTest
{
protected:
    // One block through the full signal path (or the host's bypass), longer than the lookahead
    // delay: a constant level on the left channel, silence on the right.
    void runBlock(float left, bool hostBypassed = false)
    {
        juce::AudioBuffer<float> buffer(processor().getTotalNumInputChannels(), 2048);
        buffer.clear();
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(0, i, (i & 1) != 0 ? left : -left);
        juce::MidiBuffer midi;
        if (hostBypassed)
            processor().processBlockBypassed(buffer, midi);
        else
            processor().processBlock(buffer, midi);
    }

    std::vector<float> levels()
    {
        std::vector<float> l;
        for (auto* m : I::meters(*editor))
            l.push_back(m->levelDb);
        return l;
    }

    // The area a tick repaints whatever happened: the bar display.
    std::set<std::pair<int, int>> everyTickAreas() { return {key(I::signalView(*editor).getBounds())}; }

    static int litLeds(const Meters& m)
    {
        int lit = 0;
        while (lit < m.numLeds && m.isLit(lit))
            ++lit;
        return lit;
    }

    static std::pair<int, int> key(juce::Rectangle<int> r)
    {
        return {r.getX() * 10000 + r.getY(), r.getWidth() * 10000 + r.getHeight()};
    }

    static std::set<std::pair<int, int>> areasOf(const RepaintRecorder& r)
    {
        std::set<std::pair<int, int>> a;
        for (const auto& area : r.areas)
            a.insert(key(area));
        return a;
    }
};
} // namespace

TEST_F(EditorTimer, AQuietTickRepaintsOnlyTheBarDisplay)
{
    tick();
    auto& repaints = recordRepaints();
    tick();
    EXPECT_EQ(repaints.wholeRepaints, 0);
    EXPECT_EQ(areasOf(repaints), everyTickAreas());
    EXPECT_EQ(repaints.areas.size(), 1u);
}

TEST_F(EditorTimer, HostChangeOfAttackMovesTheSwitchAtTheNextTick)
{
    hostSets(pilkparams::attack, 0.0f);
    tick();
    auto& attack = I::attackSwitch(*editor);
    EXPECT_EQ(attack.getShownPosition(), 0);

    auto& repaints = recordRepaints();
    hostSets(pilkparams::attack, 0.5f);
    EXPECT_EQ(attack.getValue(), 0.0f); // nothing moves between ticks
    EXPECT_TRUE(repaints.areas.empty());

    tick();
    EXPECT_EQ(attack.getValue(), 0.5f);
    EXPECT_EQ(attack.getShownPosition(), 1);
    auto expected = everyTickAreas();
    expected.insert(key(attack.getBounds()));
    EXPECT_EQ(areasOf(repaints), expected);
    EXPECT_EQ(repaints.wholeRepaints, 0);
}

TEST_F(EditorTimer, EveryParameterReachesItsControl)
{
    for (int i = 0; i < pilkparams::count; ++i)
        hostSets(i, 0.05f * (float)(i + 1));
    tick();
    for (int i = 0; i < pilkparams::count; ++i)
        EXPECT_EQ(I::controls(*editor)[(size_t)i]->getValueFor(i), 0.05f * (float)(i + 1)) << i;
}

TEST_F(EditorTimer, ValueControlZonesRepaintOnlyWhenTheirParameterMoved)
{
    tick();
    auto& repaints = recordRepaints();
    hostSets(pilkparams::threshold, 0.25f);
    tick();
    EXPECT_EQ(I::valueControl(*editor).getValueFor(pilkparams::threshold), 0.25f);
    auto expected = everyTickAreas();
    expected.insert(key(I::valueControl(*editor).getBounds()));
    EXPECT_EQ(areasOf(repaints), expected);
}

TEST_F(EditorTimer, MaximizeOffRepaintsTheWholeEditorAndLightsTheMakeUpKnob)
{
    auto& knob = I::makeUpKnob(*editor);
    tick();
    EXPECT_NEAR(knob.getAlpha(), 0.3f, 0.5f / 255.0f); // kept as a byte

    auto& repaints = recordRepaints();
    hostSets(pilkparams::maximize, 0.0f);
    tick();
    EXPECT_EQ(I::maximizeSwitch(*editor).getValue(), 0.0f);
    EXPECT_EQ(knob.getAlpha(), 1.0f);
    EXPECT_EQ(repaints.wholeRepaints, 1);

    // Unchanged from now on: no further whole repaint, no knob repaint.
    repaints.clear();
    tick();
    EXPECT_EQ(repaints.wholeRepaints, 0);
    EXPECT_EQ(areasOf(repaints), everyTickAreas());

    // The knob stays usable while dimmed.
    hostSets(pilkparams::maximize, 1.0f);
    tick();
    EXPECT_NEAR(knob.getAlpha(), 0.3f, 0.5f / 255.0f); // kept as a byte
    host.events.clear();
    knob.mouseWheelMove(mouseAt(knob, 18, 18), wheel(0.5f));
    EXPECT_EQ(host.events.size(), 1u);
}

TEST_F(EditorTimer, MetersJumpToPeaksAndFallOneDecibelPerTick)
{
    fresh.prepare(44100.0);
    // The input meter reads after the input gain (0.7065 at the default): -6 dB there.
    runBlock(0.5f / 0.7065f);
    tick();
    const float peak = I::meters(*editor)[0]->levelDb;
    EXPECT_NEAR(peak, -6.02f, 0.05f);

    // Silence: the read-out says -100 and the column falls by 1 dB per tick.
    float expected = peak;
    for (int t = 0; t < 20; ++t)
    {
        tick();
        expected -= 1.0f;
        EXPECT_EQ(I::meters(*editor)[0]->levelDb, expected) << t;
    }

    // A higher reading replaces the shown level in the same tick.
    runBlock(1.0f);
    tick();
    EXPECT_GT(I::meters(*editor)[0]->levelDb, peak);

    // Down to -100, where it stays.
    for (int t = 0; t < 120; ++t)
        tick();
    for (float level : levels())
        EXPECT_EQ(level, -100.0f);
    tick();
    EXPECT_EQ(I::meters(*editor)[0]->levelDb, -100.0f);
}

TEST_F(EditorTimer, AColumnRepaintsExactlyTheLedsThatChanged)
{
    fresh.prepare(44100.0);
    auto& meter = *I::meters(*editor)[0];
    const auto ledsInEditor = [&](int from, int to)
    {
        return meter.ledBounds(from).getUnion(meter.ledBounds(to)).getSmallestIntegerContainer() +
               meter.getPosition();
    };
    const auto repaintsOfColumn = [&](const RepaintRecorder& r)
    {
        std::vector<juce::Rectangle<int>> result;
        for (const auto& area : r.areas)
            if (meter.getBounds().contains(area))
                result.push_back(area);
        return result;
    };

    auto& repaints = recordRepaints();
    runBlock(0.5f / 0.7065f); // -6 dB
    tick();
    const int lit = litLeds(meter);
    ASSERT_GT(lit, 20);
    EXPECT_EQ(repaintsOfColumn(repaints), std::vector<juce::Rectangle<int>>{ledsInEditor(0, lit - 1)});

    // Falling 1 dB at a time: ticks that darken no LED draw nothing of the column, the others
    // only the LEDs that went dark.
    for (int t = 0; t < 30; ++t)
    {
        repaints.clear();
        const int before = litLeds(meter);
        tick();
        const int after = litLeds(meter);
        if (after == before)
            EXPECT_TRUE(repaintsOfColumn(repaints).empty()) << t;
        else
            EXPECT_EQ(repaintsOfColumn(repaints),
                      std::vector<juce::Rectangle<int>>{ledsInEditor(after, before - 1)})
                << t;
    }
}

TEST_F(EditorTimer, MonoInputMirrorsTheLeftColumns)
{
    struct Case
    {
        int channels;
        bool rightFollowsLeft;
    };
    for (const Case c : {Case{2, false}, Case{1, true}})
    {
        SCOPED_TRACE(c.channels);
        editor.reset();
        const auto set = c.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(set);
        layout.outputBuses.add(set);
        ASSERT_TRUE(processor().setBusesLayout(layout));
        makeEditor();
        fresh.prepare(44100.0);

        runBlock(0.5f);
        tick();
        const auto l = levels(); // inL, inR, outL, outR
        EXPECT_GT(l[0], -20.0f);
        EXPECT_GT(l[2], -20.0f);
        if (c.rightFollowsLeft)
        {
            EXPECT_EQ(l[1], l[0]);
            EXPECT_EQ(l[3], l[2]);
        }
        else
        {
            EXPECT_LT(l[1], -90.0f); // the right channel is silent
            EXPECT_LT(l[3], l[2]);
        }
    }
}

TEST_F(EditorTimer, HostBypassLetsEveryColumnFallToTheFloor)
{
    fresh.prepare(44100.0);
    runBlock(0.5f);
    tick();
    EXPECT_GT(I::meters(*editor)[0]->levelDb, -20.0f);

    for (int t = 0; t < 120; ++t)
    {
        runBlock(0.9f, true);
        tick();
    }
    for (float level : levels())
        EXPECT_EQ(level, -100.0f);
}

TEST_F(EditorTimer, TheBarDisplayDrawsTheEnginesOwnHistories)
{
    fresh.prepare(44100.0);
    runBlock(0.5f);
    const EngineView engine = processor().getEngineView();
    float before = 0.0f;
    for (int i = 0; i < DisplayHistory::size; ++i)
        before = std::max(before, std::abs(engine.inputHistory().read(i)));
    ASSERT_GT(before, 0.0f);

    // A tick hands the histories over; the next painting draws and halves them in place.
    tick();
    I::signalView(*editor).setBounds(I::signalView(*editor).getBounds());
    Painting p(I::signalView(*editor));
    EXPECT_FALSE(p.context->rects.empty());
    float after = 0.0f;
    for (int i = 0; i < DisplayHistory::size; ++i)
        after = std::max(after, std::abs(engine.inputHistory().read(i)));
    EXPECT_EQ(after, before * 0.5f);
}

TEST_F(EditorTimer, PopupFadesInWhileShownAndOutAfter)
{
    auto& popup = I::popup(*editor);
    auto& knob = I::bassKnob(*editor);
    knob.mouseDown(mouseAt(knob, 18, 18));
    for (int t = 0; t < 13; ++t)
        tick();
    EXPECT_EQ(popup.getAlpha(), 1.0f);
    knob.mouseUp(mouseAt(knob, 18, 18));
    for (int t = 0; t < 13; ++t)
        tick();
    EXPECT_EQ(popup.getAlpha(), 0.0f);
}
