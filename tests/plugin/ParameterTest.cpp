// What the host sees of the processor before any audio: parameters, buses and identity.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
using plugintest::FreshProcessor;

// Checks a newly built, never prepared processor against fixed tables of what a host can query.
// The parameter test walks expectedParameters and the processor's own list side by side, so a
// row's position is the index it stands for. The remaining tests ask for identity, default buses
// and accepted channel layouts, and each builds its own FreshProcessor, so values changed in one
// do not reach another.
struct ExpectedParameter
{
    const char* name;
    float defaultValue;
};

// The order is part of the check: preset payloads and the other tests address parameters by index,
// so moving a row means moving it there too.
const ExpectedParameter expectedParameters[] = {
    {"Input Gain", 0.35f}, {"Threshold", 1.0f},    {"Output Gain", 1.0f}, {"EQ Low Gain", 0.5f},
    {"EQ Mid Gain", 0.5f}, {"EQ High Gain", 0.5f}, {"Lookahead", 1.0f},   {"Bypass", 0.0f},
    {"Mix", 1.0f},         {"Attack", 0.5f},       {"Release", 0.5f},     {"Ratio", 0.5f},
    {"Maximize", 1.0f},    {"MakeUp Gain", 0.0f},  {"Brickwall", 1.0f},
};

TEST(ProcessorParameters, FifteenNormalisedParametersInTheirFixedOrder)
{
    FreshProcessor fresh;
    const auto& parameters = fresh.processor.getParameters();
    // Has to stop the test on another count, since the loop indexes both lists up to 14.
    ASSERT_EQ(parameters.size(), 15);

    for (int i = 0; i < 15; ++i)
    {
        SCOPED_TRACE(expectedParameters[i].name);
        // The list holds base class pointers, while get() and range belong to AudioParameterFloat.
        // That class keeps setValue and getDefaultValue private, so those calls go through
        // parameters[i].
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*>(parameters[i]);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->getParameterIndex(), i);
        EXPECT_EQ(parameter->getParameterID(), expectedParameters[i].name);
        EXPECT_EQ(parameter->getName(100), expectedParameters[i].name);
        EXPECT_EQ(parameter->getLabel(), "");
        // Defaults are read before the setValue calls below, which leave this parameter at 1.
        EXPECT_EQ(parameters[i]->getDefaultValue(), expectedParameters[i].defaultValue);
        EXPECT_EQ(parameter->get(), expectedParameters[i].defaultValue);
        EXPECT_EQ(parameter->range.start, 0.0f);
        EXPECT_EQ(parameter->range.end, 1.0f);
        // No interval means no snapping to steps, and a skew of 1 is linear. With the range 0 to 1
        // the host's value and the stored one are therefore the same number.
        EXPECT_EQ(parameter->range.interval, 0.0f);
        EXPECT_EQ(parameter->range.skew, 1.0f);
        EXPECT_TRUE(parameter->isAutomatable());
        EXPECT_FALSE(parameter->isDiscrete());
        // The host sees and automates the normalised value itself.
        parameters[i]->setValue(0.25f);
        EXPECT_EQ(parameter->get(), 0.25f);
        // Above the range, so it is limited to the end, 1.
        parameters[i]->setValue(1.5f);
        EXPECT_EQ(parameter->get(), 1.0f);
    }
}

TEST(ProcessorIdentity, AnswersWhatTheHostAsks)
{
    FreshProcessor fresh;
    auto& p = fresh.processor;
    EXPECT_EQ(p.getName(), "Pilkator");
    EXPECT_EQ(p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE(p.acceptsMidi());
    EXPECT_FALSE(p.producesMidi());
    EXPECT_TRUE(p.hasEditor());
    EXPECT_EQ(p.getNumPrograms(), 1);
    EXPECT_EQ(p.getCurrentProgram(), 0);
    // With a single program, index 3 does not exist and the selection stays at 0.
    p.setCurrentProgram(3);
    EXPECT_EQ(p.getCurrentProgram(), 0);
    EXPECT_EQ(p.getProgramName(0), "");
    p.changeProgramName(0, "renamed");
    EXPECT_EQ(p.getProgramName(0), "");
    EXPECT_EQ(p.getLatencySamples(), 0);
}

TEST(ProcessorBuses, OneStereoInputAndOutputByDefault)
{
    FreshProcessor fresh;
    auto& p = fresh.processor;
    // Both counts must hold before bus 0 is dereferenced below.
    ASSERT_EQ(p.getBusCount(true), 1);
    ASSERT_EQ(p.getBusCount(false), 1);
    EXPECT_EQ(p.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(p.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(p.getBus(true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ(p.getBus(false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE(p.getBus(true, 0)->isEnabled());
    EXPECT_TRUE(p.getBus(false, 0)->isEnabled());
}

TEST(ProcessorBuses, TakesOneOrTwoChannelsWithTheSameSetInAndOut)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* what;
        Set in, out;
        bool supported;
    };
    // An equal channel count is not enough: stereo in with two discrete out is refused because the
    // sets differ. Equal sets are not enough either, as three channels or none are refused.
    const Case cases[] = {
        {"mono", Set::mono(), Set::mono(), true},
        {"stereo", Set::stereo(), Set::stereo(), true},
        {"two discrete channels", Set::discreteChannels(2), Set::discreteChannels(2), true},
        {"mono in, stereo out", Set::mono(), Set::stereo(), false},
        {"stereo in, mono out", Set::stereo(), Set::mono(), false},
        {"stereo in, two discrete out", Set::stereo(), Set::discreteChannels(2), false},
        {"three channels", Set::createLCR(), Set::createLCR(), false},
        {"quadraphonic", Set::quadraphonic(), Set::quadraphonic(), false},
        {"5.1", Set::create5point1(), Set::create5point1(), false},
        {"disabled", Set::disabled(), Set::disabled(), false},
    };

    // One processor serves all cases, because checkBusesLayoutSupported only answers and does not
    // apply the layout.
    FreshProcessor fresh;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.in);
        layout.outputBuses.add(c.out);
        EXPECT_EQ(fresh.processor.checkBusesLayoutSupported(layout), c.supported);
    }
}
} // namespace
