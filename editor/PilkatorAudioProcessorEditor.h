#pragma once

#include "Meters.h"
#include "OMChangeView.h"
#include "OMImageKnob.h"
#include "OMMultiSwitch.h"
#include "OMUICallback.h"
#include "PilkValues.h"
#include "PilkView.h"
#include "PresetManagerController.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class PilkatorAudioProcessor;

// The plug-in's window: a fixed 1024 x 335 design on the background picture, with one control
// per parameter, the bar display, four LED meters, the value pop-up and the version label.
//
// It is the callback of all its controls, turning what the user does into parameter changes
// with host notification and gestures, and a 16 ms timer that brings everything the user did
// not do into the window: host automation, the engine's meters and display histories, the
// pop-up's fade. Its preset side is the preset manager: the preset bar at the top and the
// overlay it opens, whose controller reaches the plug-in's state through this editor and is
// refreshed on every change message of the processor. Message thread only. The processor and
// its engine outlive it.
class PilkatorAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public PresetManagerController::PresetDataProvider,
                                     public juce::Timer,
                                     public OMUICallback,
                                     public juce::ChangeListener
{
public:
    explicit PilkatorAudioProcessorEditor(PilkatorAudioProcessor& processor);
    ~PilkatorAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    void timerCallback() override;

    void valueChanged(EComponent* sender, int paramIndex, float value) override;
    void mouseEntered(EComponent* sender, int paramIndex) override;
    void mouseExited(EComponent* sender, int paramIndex) override;
    void interactionStarted(EComponent* sender, int paramIndex, juce::Point<float> position) override;
    void interactionEnded(EComponent* sender, int paramIndex) override;
    void reservedA() override;
    void reservedB() override;
    juce::String getParameterText(int paramIndex) override;
    juce::String getParameterName(int paramIndex) override;
    float getDefaultValue(int paramIndex) override;
    float getParameterValue(int paramIndex) override;
    void beginGesture(EComponent* sender, int paramIndex) override;
    void endGesture(EComponent* sender, int paramIndex) override;

    // The preset manager's side of the plug-in state: presets carry the fifteen values only.
    std::unique_ptr<juce::MemoryBlock> getState() override;
    void setState(const void* data, int size) override;
    juce::Component* getOwnerComponent() override;

    // Every change message of the processor (a restored state, a loaded preset) refreshes the
    // preset manager.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    // What the value pop-up shows for parameter paramIndex at the normalised value v.
    static juce::String valueText(int paramIndex, float v);
    // A linear gain in dB with one decimal, "-inf dB" at or below -100 dB.
    static juce::String gainText(float gain);

    static constexpr int popupWidth = 44;
    static constexpr int popupHeight = 18;

private:
    friend struct EditorInspector; // the editor tests look at the children

    static bool isParameterIndex(int paramIndex);
    juce::AudioProcessorParameter& parameter(int paramIndex);
    float parameterValue(int paramIndex);
    juce::Point<float> layoutOrigin() const;

    void attachKnob(OMImageKnob& knob, const char* imageBaseName, int paramIndex);
    void attachSwitch(OMMultiSwitch& control, int paramIndex, const char* const* imageBaseNames, int count,
                      bool toggle);
    void placePopup(EComponent* sender, int paramIndex, float v);
    static void followReading(Meters& meter, float reading);
    static PMStyle presetBarStyle();

    juce::Image backgroundImage;
    OMChangeView valuePopup;
    Meters inputMeterLeft;
    Meters inputMeterRight;
    Meters outputMeterLeft;
    Meters outputMeterRight;
    OMImageKnob bassKnob;
    OMImageKnob midKnob;
    OMImageKnob trebleKnob;
    OMImageKnob mixKnob;
    OMMultiSwitch attackSwitch;
    OMMultiSwitch releaseSwitch;
    OMMultiSwitch ratioSwitch;
    OMMultiSwitch lookaheadSwitch;
    OMMultiSwitch bypassSwitch;
    OMMultiSwitch maximizeSwitch;
    OMMultiSwitch brickwallSwitch;
    OMImageKnob makeUpKnob;
    PilkView signalView;
    PilkValues valueControl;
    juce::Image makeUpBackImage;
    juce::Label versionLabel;
    std::vector<EComponent*> controls; // indexed by parameter; owns nothing
    PilkatorAudioProcessor& audioProcessor;
    // Last: built after everything it may look at, destroyed first, with the overlay and the
    // preset bar.
    PresetManagerController presetController;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PilkatorAudioProcessorEditor)
};
