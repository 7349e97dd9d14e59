// The state block: fifteen little-endian floats, and how host and preset data are read back.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using plugintest::blockOf;
using plugintest::FreshProcessor;

// A set of values unlike the defaults, each exact in single precision.
std::vector<float> distinctValues()
{
    // Runs from 1/32 = 0.03125 to 15/32 = 0.46875. Every value differs from its neighbours, so two
    // swapped parameters would be noticed.
    std::vector<float> v;
    for (int i = 0; i < 15; ++i)
        v.push_back(static_cast<float>(i + 1) / 32.0f);
    return v;
}

std::vector<float> defaults()
{
    return {0.35f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f};
}

// Copies the block into a vector, so that a failed comparison prints the bytes and the sizes need
// no separate check.
std::vector<unsigned char> bytesOf(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const unsigned char*>(block.getData());
    return {data, data + block.getSize()};
}

// An empty vector is passed as a null pointer with size 0, whatever its data() would return.
void restore(FreshProcessor& fresh, const std::vector<unsigned char>& bytes, bool fromPreset)
{
    fresh.processor.setStateData(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()),
                                 fromPreset);
}

// Covers every way the state leaves the processor here: both forms of getStateData, the host's
// chunk and the chunk of the current program. With no current preset they must all give the same
// 60 bytes.
TEST(StateBlockWrite, FifteenLittleEndianFloatsInParameterOrder)
{
    FreshProcessor fresh;
    const auto values = distinctValues();
    for (int i = 0; i < 15; ++i)
        fresh.set(i, values[static_cast<std::size_t>(i)]);

    for (bool forPreset : {false, true})
    {
        SCOPED_TRACE(forPreset ? "for a preset" : "for the host");
        juce::MemoryBlock block;
        fresh.processor.getStateData(block, forPreset);
        EXPECT_EQ(bytesOf(block), blockOf(values)) << "no preset is current, so no hashes";
    }

    juce::MemoryBlock hostChunk;
    fresh.processor.getStateInformation(hostChunk);
    EXPECT_EQ(bytesOf(hostChunk), blockOf(values));

    juce::MemoryBlock programChunk;
    fresh.processor.getCurrentProgramStateInformation(programChunk);
    EXPECT_EQ(bytesOf(programChunk), blockOf(values));
}

// Guards the bytes already in the block: writing must extend it from 3 to 63 bytes, not replace
// its contents.
TEST(StateBlockWrite, AppendsAfterWhatTheBlockHolds)
{
    FreshProcessor fresh;
    const unsigned char before[] = {0xde, 0xad, 0xbe};
    juce::MemoryBlock block(before, sizeof before);
    fresh.processor.getStateData(block, true);

    auto expected = std::vector<unsigned char>(before, before + sizeof before);
    const auto state = blockOf(defaults());
    expected.insert(expected.end(), state.begin(), state.end());
    EXPECT_EQ(bytesOf(block), expected);
}

// A block of the full 60 bytes leaves nothing to fill in, so the host and preset routes must give
// the same result here; they differ only when values are missing.
TEST(StateBlockRead, FullBlockRestoresEveryValueForHostAndPreset)
{
    for (bool fromPreset : {false, true})
    {
        SCOPED_TRACE(fromPreset ? "preset" : "host");
        FreshProcessor fresh;
        restore(fresh, blockOf(distinctValues()), fromPreset);
        EXPECT_EQ(fresh.values(), distinctValues());
    }
}

TEST(StateBlockRead, ShortBlocksRestoreWhatTheyCarry)
{
    // Parameters 0 to 7 and 8 to 14 start at values unlike both the data and the defaults.
    std::vector<float> start;
    for (int i = 0; i < 15; ++i)
        start.push_back(0.125f);
    const auto data = distinctValues();
    auto bytes = blockOf(data);

    struct Case
    {
        const char* what;
        std::size_t size;
        bool fromPreset;
        std::vector<float> expected;
    };
    // Replaces the half-open range from..to of a copy, so one base can serve several cases. With 0
    // and 8 it takes values 0 to 7.
    auto merge = [](std::vector<float> base, const std::vector<float>& over, int from, int to)
    {
        for (int i = from; i < to; ++i)
            base[static_cast<std::size_t>(i)] = over[static_cast<std::size_t>(i)];
        return base;
    };
    // Eight whole values are 32 bytes and fourteen are 56. These two mark where the cut blocks of
    // the cases end.
    const auto data0to7 = merge(start, data, 0, 8);
    const auto data0to13 = merge(start, data, 0, 14);
    auto data0to13then0 = data0to13;
    // After 58 bytes, 56 belong to whole values and two are left over. They are not enough for a
    // float, so the fifteenth value reads as 0.
    data0to13then0[14] = 0.0f;

    // The host's fill covers values 8 to 14 as a group: with 56 bytes, the six values 8 to 13 that
    // the block did carry are overwritten with defaults too. With 58 bytes the partial value
    // counts as read, so there is no fill.
    const Case cases[] = {
        // The host's short data sets Mix to Brickwall to their defaults.
        {"32 bytes from the host", 32, false, merge(data0to7, defaults(), 8, 15)},
        {"32 bytes as a preset", 32, true, data0to7},
        {"nothing from the host", 0, false, merge(start, defaults(), 8, 15)},
        {"nothing as a preset", 0, true, start},
        // Two bytes of the fifteenth value remain: it reads as 0, and all fifteen were read.
        {"58 bytes from the host", 58, false, data0to13then0},
        {"58 bytes as a preset", 58, true, data0to13then0},
        {"56 bytes from the host", 56, false, merge(data0to13, defaults(), 8, 15)},
        {"33 bytes as a preset", 33, true,
         [&]
         {
             // One byte remains after the eight whole values, so the ninth reads as 0 and the rest
             // keep their start value.
             auto v = data0to7;
             v[8] = 0.0f;
             return v;
         }()},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FreshProcessor fresh;
        // The parameters must leave their defaults first. Otherwise a value reset to its default
        // could not be told from one left untouched.
        for (int i = 0; i < 15; ++i)
            fresh.set(i, start[static_cast<std::size_t>(i)]);
        restore(fresh, std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(c.size)),
                c.fromPreset);
        EXPECT_EQ(fresh.values(), c.expected);
    }
}

TEST(StateBlockRead, NullDataOfAnySizeReadsAsEmpty)
{
    FreshProcessor fresh;
    for (int i = 0; i < 15; ++i)
        fresh.set(i, 0.125f);
    // The stated size must not be believed when the pointer is null, and a negative size must not
    // turn into a huge unsigned one. Both calls use the preset form, in which an empty block
    // changes nothing; the host form would set values 8 to 14 to their defaults.
    fresh.processor.setStateData(nullptr, 60, true);
    fresh.processor.setStateData(nullptr, -4, true);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(fresh.value(i), 0.125f);
}

TEST(StateBlockRead, ValuesOutsideTheRangeAreLimited)
{
    // The three altered values are finite, so they are limited and not skipped: 7.5 becomes 1, -2
    // becomes 0, and the largest float becomes 1. Value 2 shows that a neighbour passes unchanged.
    auto values = distinctValues();
    values[0] = 7.5f;
    values[1] = -2.0f;
    values[14] = std::numeric_limits<float>::max();
    FreshProcessor fresh;
    restore(fresh, blockOf(values), false);
    EXPECT_EQ(fresh.value(0), 1.0f);
    EXPECT_EQ(fresh.value(1), 0.0f);
    EXPECT_EQ(fresh.value(14), 1.0f);
    EXPECT_EQ(fresh.value(2), values[2]);
}

// A damaged chunk or preset file may carry a NaN or an infinity: that value is skipped, the
// parameter keeps its own, and the rest of the block still applies.
TEST(StateBlockRead, NonFiniteValuesAreSkipped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (bool fromPreset : {false, true})
    {
        SCOPED_TRACE(fromPreset ? "preset" : "host");
        auto values = distinctValues();
        values[0] = nan;
        values[6] = inf;
        values[9] = -inf;
        // Negating the NaN flips its sign bit, so both bit patterns are covered.
        values[14] = -nan;

        FreshProcessor fresh;
        restore(fresh, blockOf(values), fromPreset);

        // A fresh processor holds the defaults, so these four are what the skipped parameters
        // keep. The negative infinity at index 9 shows the difference from limiting, which would
        // have given 0 instead of 0.5.
        auto expected = distinctValues();
        expected[0] = 0.35f;
        expected[6] = 1.0f;
        expected[9] = 0.5f;
        expected[14] = 1.0f;
        EXPECT_EQ(fresh.values(), expected);
    }
}

TEST(StateBlockRead, PresetPayloadIgnoresWhatFollowsTheFifteenthValue)
{
    auto bytes = blockOf(distinctValues());
    // The block grows to 60 + 4 + 4 + 1 = 69 bytes, with a tail that starts like a real host
    // chunk's.
    plugintest::appendInt32(bytes, 0x88f21682u); // "Master"
    plugintest::appendInt32(bytes, 0x12345678u);
    bytes.push_back(1);
    FreshProcessor fresh;
    restore(fresh, bytes, true);
    EXPECT_EQ(fresh.values(), distinctValues());
}

// Records the index of each reported parameter in the order of the calls, so a missing, repeated
// or misplaced report shows up.
struct ParameterChangeCounter : juce::AudioProcessorListener
{
    std::vector<int> changed;
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        changed.push_back(index);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};

TEST(StateBlockRead, EveryValueSetIsReportedToTheHost)
{
    FreshProcessor fresh;
    ParameterChangeCounter counter;
    fresh.processor.addListener(&counter);
    auto bytes = blockOf(distinctValues());
    // Eight values come from the data and seven from the host's fill. The fill must be reported as
    // well, or the host would go on showing the old values for parameters 8 to 14.
    bytes.resize(32);
    restore(fresh, bytes, false);
    // The counter is destroyed before the processor, so it must be taken off the listener list
    // first.
    fresh.processor.removeListener(&counter);
    EXPECT_EQ(counter.changed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(StateBlockRoundTrip, HostChunkRestoresTheSameBytes)
{
    FreshProcessor source;
    const auto values = distinctValues();
    for (int i = 0; i < 15; ++i)
        source.set(i, values[static_cast<std::size_t>(i)]);
    juce::MemoryBlock chunk;
    source.processor.getStateInformation(chunk);

    // A second processor starts from the defaults, so equal bytes can only come from the restored
    // chunk.
    FreshProcessor target;
    target.processor.setStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));
    juce::MemoryBlock again;
    target.processor.getStateInformation(again);
    EXPECT_EQ(bytesOf(again), bytesOf(chunk));
}
} // namespace

namespace
{
struct ChangeCounter : juce::ChangeListener
{
    int count = 0;
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
};

// The open editor refreshes its preset view on the change message; without an editor no
// message is sent at all.
TEST(StateBlockRead, TellsAnOpenEditorOnly)
{
    // The editor and the change messages need the framework's message system. One initialiser
    // outlives both passes of the loop, and with them every processor and editor made there.
    const juce::ScopedJuceInitialiser_GUI framework;
    for (bool withEditor : {false, true})
    {
        SCOPED_TRACE(withEditor ? "editor open" : "no editor");
        FreshProcessor fresh;
        ChangeCounter counter;
        fresh.processor.addChangeListener(&counter);
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        if (withEditor)
        {
            // The caller owns the returned editor. It is declared after the processor and so is
            // destroyed before it, even if the assertion below ends the test early.
            editor.reset(fresh.processor.createEditorIfNeeded());
            ASSERT_NE(editor, nullptr);
        }
        const auto bytes = blockOf(distinctValues());
        // Two restores, so that the open editor has two notifications to merge into one.
        for (bool fromPreset : {false, true})
            restore(fresh, bytes, fromPreset);
        // Delivers a pending message at once, without running a message loop. Nothing is pending
        // when no editor is open.
        fresh.processor.dispatchPendingMessages();
        EXPECT_EQ(counter.count, withEditor ? 1 : 0) << "pending messages coalesce into one";
        fresh.processor.removeChangeListener(&counter);
        // The editor has to go before the processor it belongs to.
        editor.reset();
    }
}
} // namespace
