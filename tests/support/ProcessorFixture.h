#pragma once

#include "PilkatorAudioProcessor.h"
#include "StateBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The processor's engine, for tests that look at its state: the processor itself hands out only
// the view of it that the editor uses.
struct ProcessorInspector
{
    static const PilkProcessor& engine(const PilkatorAudioProcessor& p) { return *p.engine; }
};

namespace plugintest
{
// A folder of its own under the system's temporary folder, removed with everything in it.
struct TempFolder
{
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("pilk-plugin-test", "", false);

    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
};

// A processor whose application-data folder is an empty one of its own: no presets are
// installed, and the real preset folders are never looked at.
struct FreshProcessor
{
    TempFolder applicationData;
    PilkatorAudioProcessor processor{applicationData.folder};

    // Through the base class, as the host's wrapper reaches it.
    juce::AudioProcessorParameter& parameter(int index) { return processor.getParameterAt(index); }
    void set(int index, float value) { parameter(index).setValueNotifyingHost(value); }
    float value(int index) { return processor.getParameterAt(index).get(); }

    void prepare(double rate, int blockSize = 512) { processor.prepareToPlay(rate, blockSize); }

    // One block of silence through processBlock, or processBlockBypassed for the host's bypass.
    void runBlock(bool hostBypassed = false, int numSamples = 64)
    {
        juce::AudioBuffer<float> buffer(processor.getTotalNumInputChannels(), numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        if (hostBypassed)
            processor.processBlockBypassed(buffer, midi);
        else
            processor.processBlock(buffer, midi);
    }

    std::vector<float> values()
    {
        std::vector<float> v;
        for (int i = 0; i < pilkparams::count; ++i)
            v.push_back(value(i));
        return v;
    }
};

// Little-endian bytes of a state block, as the processor and preset files store it.
using statebytes::blockOf;

inline void appendInt32(std::vector<unsigned char>& bytes, std::uint32_t v)
{
    statebytes::appendWord(bytes, v);
}
} // namespace plugintest
