#pragma once

#include "EngineView.h"
#include "ParameterDispatch.h"
#include "ParameterList.h"
#include "PilkProcessor.h"
#include "PresetStore.h"
#include "StateBlock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The plug-in as the host sees it: the "Input" and "Output" buses, the fifteen parameters, the
// reported latency and the state block. It owns the compressor engine, which it hands every
// parameter value at the start of every block, and the preset store, whose factory preset
// "Default" of the category "Master" it starts from when that is installed.
class PilkatorAudioProcessor : public juce::AudioProcessor, public juce::ChangeBroadcaster
{
public:
    // The preset folders under the platform's shared (factory) and per-user (user presets)
    // application-data folders.
    PilkatorAudioProcessor();
    // Tests hand in folders of their own: one that stands for both, or one of each.
    explicit PilkatorAudioProcessor(const juce::File& applicationDataFolder);
    PilkatorAudioProcessor(const juce::File& applicationDataFolder,
                           const juce::File& userApplicationDataFolder);
    ~PilkatorAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // The parameter dispatcher: one value into the engine; a Lookahead value also sets the
    // reported latency. Audio thread only; an index outside the list does nothing.
    void applyParameter(int index, float value);

    // Appends the state block to dest: the fifteen values, and for the host (forPreset false)
    // the two hashes that name the current preset while it is valid.
    void getStateData(juce::MemoryBlock& dest, bool forPreset);

    // Applies a state block. Host data (fromPreset false) that ends early sets Mix to Brickwall
    // to their defaults, and its preset hashes select the named preset.
    void setStateData(const void* data, int size, bool fromPreset);

    // For the editor: its meters and display take the engine's read-outs through the view,
    // the message thread's side of the engine, and the preset manager works on the store.
    EngineView getEngineView() { return EngineView(*engine); }
    PresetStore& getPresetStore() { return presetStore; }
    juce::AudioParameterFloat& getParameterAt(int index)
    {
        return *parameters[static_cast<std::size_t>(index)];
    }

private:
    friend struct ProcessorInspector; // the processor tests look at the engine's state

    void runBlock(juce::AudioBuffer<float>& buffer, bool delayOnly);
    void loadFactoryDefault();

    PresetStore presetStore;
    float sampleRate;
    std::unique_ptr<PilkProcessor> engine;
    ParameterDispatch dispatch;
    std::array<juce::AudioParameterFloat*, pilkparams::count> parameters{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PilkatorAudioProcessor)
};
