// The factory presets the build generates from the preset table, installed into a throw-away
// preset folder and used by a processor as on a user's machine.
#include "PresetTree.h"
#include "ProcessorFixture.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// Copies the generated presets into a temporary preset folder, then lets real processors list,
// load and play them. Each test first builds InstalledFactoryPresets and then hands its
// tree.appData to a processor, which reads its starting preset from there, so the copy has to be
// finished before the processor is constructed. Payloads go from the preset store through
// setStateData into the parameters, where valuesOf reads them back in index order. The last test
// also renders music and compares levels with rms.
struct InstalledFactoryPresets
{
    presettest::PresetTree tree;

    InstalledFactoryPresets()
    {
        const juce::File generated = juce::File(PILK_FACTORY_PRESET_ROOT).getChildFile("Factory Presets");
        // ASSERT_TRUE returns from the enclosing function, which a constructor does not allow, so
        // a missing folder is reported here and the test still runs on.
        EXPECT_TRUE(generated.isDirectory()) << generated.getFullPathName();
        tree.base().createDirectory();
        generated.copyDirectoryTo(tree.factory());
    }
};

// Reads in index order, so two results compare equal only if all fifteen settings match exactly.
std::vector<float> valuesOf(PilkatorAudioProcessor& p)
{
    std::vector<float> v;
    for (int i = 0; i < 15; ++i)
        v.push_back(p.getParameterAt(i).get());
    return v;
}

// Averages over the samples of both channels together: a constant 0.5 in each gives 0.5. The cast
// makes each product and the sum double, so four seconds of small squares do not lose precision.
// Silence gives 0, whose level in dB is minus infinity and fails the level check.
double rms(const juce::AudioBuffer<float>& b)
{
    double sum = 0.0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            sum += static_cast<double>(b.getSample(ch, i)) * b.getSample(ch, i);
    return std::sqrt(sum / (b.getNumChannels() * b.getNumSamples()));
}

TEST(FactoryPresets, StartTheProcessorOnDefaultWhichHoldsTheParameterDefaults)
{
    // Declared before the processor, so the folder is destroyed after it.
    InstalledFactoryPresets installed;
    PilkatorAudioProcessor processor(installed.tree.appData);
    const PresetInfo current = processor.getPresetStore().getCurrentPreset();
    EXPECT_TRUE(current.valid);
    EXPECT_EQ(current.name, "Default");
    EXPECT_EQ(
        processor.getPresetStore().getCategories()[static_cast<std::size_t>(current.category)].displayName,
        "Master");
    EXPECT_EQ(valuesOf(processor), (std::vector<float>{0.35f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f,
                                                       0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f}));
    juce::MemoryBlock chunk;
    processor.getStateInformation(chunk);
    // The host's chunk is 8 bytes longer than the 60 of a preset payload.
    EXPECT_EQ(chunk.getSize(), 68u);
}

TEST(FactoryPresets, AreAboutADozenDistinctPresetsInFourOrFiveCategories)
{
    InstalledFactoryPresets installed;
    PilkatorAudioProcessor processor(installed.tree.appData);
    auto& store = processor.getPresetStore();
    const auto categories = store.getCategories();

    // The user category counts here, so five or six in all means four or five from the factory.
    // The lower bound also has to stop the test before front() and back() touch an empty list.
    ASSERT_GE(categories.size(), 5u);
    ASSERT_LE(categories.size(), 6u);
    EXPECT_EQ(categories.front().displayName, "Master");
    EXPECT_TRUE(categories.back().isUser);

    // Both sets live outside the loops, so a name or a setting repeated in another category is
    // caught too.
    std::set<std::vector<float>> seen;
    std::set<juce::String> names;
    int count = 0;
    for (const auto& category : categories)
    {
        if (category.isUser)
            continue;
        EXPECT_NE(category.displayName, "Unknown name");
        EXPECT_GE(category.presets.size(), 2u) << category.displayName;
        for (const auto& preset : category.presets)
        {
            SCOPED_TRACE((category.displayName + " / " + preset.name).toStdString());
            ++count;
            EXPECT_NE(preset.name, "Unknown name");
            EXPECT_TRUE(names.insert(preset.name).second) << "preset names are unique";

            const auto payload = store.loadPresetData(category.index, preset.index);
            ASSERT_NE(payload, nullptr);
            // Fifteen floats of 4 bytes. The check must stop the test on another size, because the
            // literal 60 is passed as the length below.
            ASSERT_EQ(payload->getSize(), 60u);
            processor.setStateData(payload->getData(), 60, true);
            const auto values = valuesOf(processor);
            EXPECT_TRUE(seen.insert(values).second) << "each preset is a setting of its own";
            // Index 7 is Bypass.
            EXPECT_EQ(values[7], 0.0f) << "no preset bypasses the plug-in";

            // The state writer gives back the file's payload exactly.
            juce::MemoryBlock again;
            processor.getStateData(again, true);
            EXPECT_EQ(again, *payload);
        }
    }
    EXPECT_GE(count, 10);
    EXPECT_LE(count, 16);
}

// A rough check that every preset makes a usable sound on music: neither near silence nor a
// blast, and nothing above full scale where the clip is on and the signal all wet.
TEST(FactoryPresets, KeepMusicNearItsLevel)
{
    InstalledFactoryPresets installed;
    const auto music = testsignal::makeMusicLike(44100, 4.0);
    const int n = static_cast<int>(music.left.size());
    juce::AudioBuffer<float> input(2, n);
    input.copyFrom(0, 0, music.left.data(), n);
    input.copyFrom(1, 0, music.right.data(), n);
    const double inputDb = 20.0 * std::log10(rms(input));

    // Only lists the presets. Each one is played by a processor of its own, so no delayed audio or
    // ramp carries over from the preset before.
    PilkatorAudioProcessor probe(installed.tree.appData);
    for (const auto& category : probe.getPresetStore().getCategories())
        for (const auto& preset : category.presets)
        {
            SCOPED_TRACE((category.displayName + " / " + preset.name).toStdString());
            PilkatorAudioProcessor processor(installed.tree.appData);
            const auto payload = processor.getPresetStore().loadPresetData(category.index, preset.index);
            ASSERT_NE(payload, nullptr);
            // Loaded before prepareToPlay, so the preset holds from the first sample and no glide
            // from the defaults enters the measured level.
            processor.setStateData(payload->getData(), static_cast<int>(payload->getSize()), true);
            processor.prepareToPlay(44100.0, 512);

            juce::AudioBuffer<float> buffer(input);
            juce::MidiBuffer midi;
            for (int start = 0; start < n; start += 512)
            {
                // Refers to the samples of buffer without copying them, so the processed audio
                // lands there for the measurement. The last block may be shorter: 176400 samples
                // leave 272 after 344 full blocks.
                juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), 2, start,
                                               std::min(512, n - start));
                processor.processBlock(block, midi);
            }
            const double outputDb = 20.0 * std::log10(rms(buffer));
            // 8 dB is a factor of about 2.5, so the output may lie between roughly 0.4 and 2.5
            // times the input's RMS.
            EXPECT_NEAR(outputDb, inputDb, 8.0);
            const bool clipped =
                processor.getParameterAt(14).get() > 0.0f && processor.getParameterAt(8).get() == 1.0f;
            if (clipped)
            {
                EXPECT_LE(buffer.getMagnitude(0, n), 1.0f);
            }
        }
}
} // namespace
