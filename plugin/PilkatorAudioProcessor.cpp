#include "PilkatorAudioProcessor.h"

#include "PilkatorAudioProcessorEditor.h"

#include <cmath>

PilkatorAudioProcessor::PilkatorAudioProcessor()
    : PilkatorAudioProcessor(juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory),
                             perUserApplicationDataFolder())
{
}

PilkatorAudioProcessor::PilkatorAudioProcessor(const juce::File& applicationDataFolder)
    : PilkatorAudioProcessor(applicationDataFolder, applicationDataFolder)
{
}

PilkatorAudioProcessor::PilkatorAudioProcessor(const juce::File& applicationDataFolder,
                                               const juce::File& userApplicationDataFolder)
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      presetStore(applicationDataFolder, userApplicationDataFolder),
      // The host's rate is 0 before the first prepareToPlay, so the engine starts at 44100 Hz.
      sampleRate(ParameterDispatch::engineRate(getSampleRate())),
      engine(std::make_unique<PilkProcessor>(sampleRate))
{
    // The engine starts from the parameter defaults; no latency is reported before
    // prepareToPlay.
    dispatch.applyDefaults(*engine);

    for (int i = 0; i < pilkparams::count; ++i)
    {
        const auto& spec = pilkparams::list[static_cast<std::size_t>(i)];
        // A host can also set a parameter from text; "nan" reads as a NaN, which is no value, so
        // the parameter keeps the one it has (as for a NaN set directly).
        const auto fromText = [this, i](const juce::String& text)
        {
            const float v = text.getFloatValue();
            return std::isnan(v) ? parameters[static_cast<std::size_t>(i)]->get() : v;
        };
        auto parameter = std::make_unique<juce::AudioParameterFloat>(
            juce::ParameterID{spec.name, 1}, spec.name, juce::NormalisableRange<float>(0.0f, 1.0f),
            spec.defaultValue, juce::AudioParameterFloatAttributes().withValueFromStringFunction(fromText));
        parameters[static_cast<std::size_t>(i)] = parameter.get();
        addParameter(parameter.release());
    }

    loadFactoryDefault();
}

void PilkatorAudioProcessor::loadFactoryDefault()
{
    presetStore.selectPresetByName("Master", "Default");
    const PresetInfo current = presetStore.getCurrentPreset();
    if (!current.valid)
        return;
    if (const auto data = presetStore.loadPresetData(current.category, current.index))
        setStateData(data->getData(), static_cast<int>(data->getSize()), true);
}

PilkatorAudioProcessor::~PilkatorAudioProcessor() = default;

const juce::String PilkatorAudioProcessor::getName() const
{
    return "Pilkator";
}

void PilkatorAudioProcessor::prepareToPlay(double rate, int)
{
    sampleRate = ParameterDispatch::engineRate(rate);
    engine->setSampleRate(sampleRate);

    // What the host set or restored before playback reaches the engine now, so that the ramps
    // settle on those values rather than glide to them in the first block, and the latency the
    // host reads after resume is already the one the first block keeps.
    for (int i = 0; i < pilkparams::count; ++i)
        dispatch.apply(*engine, i, parameters[static_cast<std::size_t>(i)]->get());
    engine->resetRamps();
    setLatencySamples(engine->latency());
}

void PilkatorAudioProcessor::releaseResources() {}

void PilkatorAudioProcessor::applyParameter(int index, float value)
{
    if (index < 0 || index >= pilkparams::count)
        return;

    dispatch.apply(*engine, index, value);

    // Only Lookahead moves the delay of the output; the plug-in's own Bypass keeps it, so
    // that comparing with Bypass never moves the track against the others.
    if (index == pilkparams::lookahead)
        setLatencySamples(engine->latency());
}

void PilkatorAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    runBlock(buffer, false);
}

void PilkatorAudioProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The host's bypass keeps the parameters moving and the latency as it was; only the delay
    // of the lookahead path stays, so the host's delay compensation still lines up.
    runBlock(buffer, true);
}

void PilkatorAudioProcessor::runBlock(juce::AudioBuffer<float>& buffer, bool delayOnly)
{
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numInputs = getTotalNumInputChannels();
    const int numOutputs = juce::jmin(getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int channel = numInputs; channel < numOutputs; ++channel)
        buffer.clear(channel, 0, numSamples);

    for (int i = 0; i < pilkparams::count; ++i)
        applyParameter(i, parameters[static_cast<std::size_t>(i)]->get());

    if (buffer.getNumChannels() < 1 || numInputs < 1)
        return;

    float* left = buffer.getWritePointer(0);
    float* right = numInputs > 1 && buffer.getNumChannels() > 1 ? buffer.getWritePointer(1) : nullptr;
    if (delayOnly)
        engine->processDelayOnly(left, right, left, right, numSamples);
    else
        engine->process(left, right, left, right, numSamples);
}

double PilkatorAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool PilkatorAudioProcessor::acceptsMidi() const
{
    return false;
}

bool PilkatorAudioProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* PilkatorAudioProcessor::createEditor()
{
    return new PilkatorAudioProcessorEditor(*this);
}

bool PilkatorAudioProcessor::hasEditor() const
{
    return true;
}

int PilkatorAudioProcessor::getNumPrograms()
{
    return 1;
}

int PilkatorAudioProcessor::getCurrentProgram()
{
    return 0;
}

void PilkatorAudioProcessor::setCurrentProgram(int) {}

const juce::String PilkatorAudioProcessor::getProgramName(int)
{
    return {};
}

void PilkatorAudioProcessor::changeProgramName(int, const juce::String&) {}

void PilkatorAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    getStateData(destData, false);
}

void PilkatorAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    setStateData(data, sizeInBytes, false);
}

bool PilkatorAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();
    return input == output && (input.size() == 1 || input.size() == 2);
}

void PilkatorAudioProcessor::getStateData(juce::MemoryBlock& dest, bool forPreset)
{
    pilkparams::Values values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = parameters[i]->get();

    const stateblock::Bytes block = [&]
    {
        // The host's copy names the current preset, so that reopening the project finds it again.
        const PresetInfo current = presetStore.getCurrentPreset();
        if (forPreset || !current.valid)
            return stateblock::write(values);
        const auto categories = presetStore.getCategories();
        if (current.category < 0 || current.category >= static_cast<int>(categories.size()))
            return stateblock::write(values);
        return stateblock::write(
            values, {categories[static_cast<std::size_t>(current.category)].displayName.hashCode(),
                     current.name.hashCode()});
    }();
    dest.append(block.data.data(), block.size);
}

void PilkatorAudioProcessor::setStateData(const void* data, int size, bool fromPreset)
{
    const auto state = stateblock::read(data, size > 0 ? static_cast<std::size_t>(size) : 0u);
    for (int i = 0; i < state.numValues; ++i)
        if (state.hasValue(i))
            parameters[static_cast<std::size_t>(i)]->setValueNotifyingHost(
                state.values[static_cast<std::size_t>(i)]);

    // Host data that ends before the fifteenth value sets Mix to Brickwall to their defaults,
    // whichever value was the first one missing.
    if (!fromPreset && !state.complete())
        for (int i = pilkparams::mix; i < pilkparams::count; ++i)
            parameters[static_cast<std::size_t>(i)]->setValueNotifyingHost(
                pilkparams::list[static_cast<std::size_t>(i)].defaultValue);

    // After the values, host data may name the preset it was saved with: it becomes current
    // again when it is installed, and otherwise the current preset no longer describes the
    // state, so the next host save leaves the hashes out. Where several presets carry the
    // hashes, the one that stores exactly these values is the one; a guess could let the next
    // Save overwrite a preset that was never loaded.
    const auto storesTheseValues = [&state](const juce::MemoryBlock& payload)
    {
        const auto stored = stateblock::read(payload.getData(), payload.getSize());
        if (!stored.complete())
            return false;
        for (int i = 0; i < pilkparams::count; ++i)
        {
            // As the parameters hold them: limited to 0 to 1.
            const auto held = [](float v) { return juce::jlimit(0.0f, 1.0f, v); };
            const auto index = static_cast<std::size_t>(i);
            if (!stored.hasValue(i) || !state.hasValue(i) ||
                held(stored.values[index]) != held(state.values[index]))
                return false;
        }
        return true;
    };
    if (!fromPreset && state.namesPreset &&
        !presetStore.selectPresetByHash(state.hashes.category, state.hashes.preset, storesTheseValues))
        presetStore.invalidateCurrentPreset();

    if (getActiveEditor() != nullptr)
        sendChangeMessage();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // A failed allocation during construction throws out of here on purpose. The framework's
    // VST entry point catches every exception around this call and hands the host no effect,
    // which a host reports as a plug-in that failed to load. Returning null instead would not
    // do: the entry point wraps whatever it gets without a check and crashes on a null one.
    return new PilkatorAudioProcessor();
}
