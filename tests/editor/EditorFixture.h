/*
 * Gives the editor tests a running processor and editor, plus access to the editor's child
 * components. A test changes parameters as a host would or sends mouse events to a control, calls
 * tick() to run the editor's timer code once, and then reads the children through the inspector.
 * What the processor reports to its listeners collects in a recorder registered before the editor
 * is built, and repaints can be captured by a second recorder that the editor owns. Both the
 * recorder and the editor refer to the processor, so teardown takes them away before it.
 */
#pragma once

#include "EditorTestSupport.h"

#include <PilkEditorLayout.h>
#include <PilkatorAudioProcessor.h>
#include <PilkatorAudioProcessorEditor.h>
#include <ProcessorFixture.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The editor's children, for the tests.
struct EditorInspector
{
    using Editor = PilkatorAudioProcessorEditor;

    // Indexed by parameter: the timer test reads entry i with getValueFor(i).
    static const std::vector<EComponent*>& controls(Editor& e) { return e.controls; }
    static OMChangeView& popup(Editor& e) { return e.valuePopup; }
    static PilkValues& valueControl(Editor& e) { return e.valueControl; }
    static PilkView& signalView(Editor& e) { return e.signalView; }
    static juce::Label& versionLabel(Editor& e) { return e.versionLabel; }
    static OMImageKnob& bassKnob(Editor& e) { return e.bassKnob; }
    static OMImageKnob& mixKnob(Editor& e) { return e.mixKnob; }
    static OMImageKnob& makeUpKnob(Editor& e) { return e.makeUpKnob; }
    static OMMultiSwitch& attackSwitch(Editor& e) { return e.attackSwitch; }
    static OMMultiSwitch& maximizeSwitch(Editor& e) { return e.maximizeSwitch; }
    static const juce::Image& background(Editor& e) { return e.backgroundImage; }
    static const juce::Image& makeUpBack(Editor& e) { return e.makeUpBackImage; }
    static PresetManagerController& presets(Editor& e) { return e.presetController; }

    // inputMeterLeft, inputMeterRight, outputMeterLeft, outputMeterRight
    static std::vector<Meters*> meters(Editor& e)
    {
        // Tests pick columns by position, 0 being the input's left and 2 the output's left, so the
        // order must stay.
        return {&e.inputMeterLeft, &e.inputMeterRight, &e.outputMeterLeft, &e.outputMeterRight};
    }

    // Holds a borrowed pointer, valid only as long as the editor it was taken from.
    struct Child
    {
        const char* name;
        juce::Component* component;
        juce::Rectangle<int> designBounds; // at the editor's own size
        juce::Rectangle<int> layoutEntry;  // what the layout header, and with it the artwork, says
    };

    // The rectangles hold for the design size. An editor 6 pixels wider and higher moves its
    // origin by (3, 3), so bassKnob is then expected at (623, 278) instead of (620, 275).
    static std::vector<Child> layout(Editor& e)
    {
        return {
            {"valueControl", &e.valueControl, {138, 35, 748, 215}, pilklayout::valueControl},
            {"signalView", &e.signalView, {138, 38, 748, 209}, pilklayout::signalView},
            {"inputMeterLeft", &e.inputMeterLeft, {110, 54, 5, 177}, pilklayout::inputMeterLeft},
            {"inputMeterRight", &e.inputMeterRight, {115, 54, 5, 177}, pilklayout::inputMeterRight},
            {"outputMeterLeft", &e.outputMeterLeft, {904, 54, 5, 177}, pilklayout::outputMeterLeft},
            {"outputMeterRight", &e.outputMeterRight, {909, 54, 5, 177}, pilklayout::outputMeterRight},
            {"bassKnob", &e.bassKnob, {620, 275, 36, 36}, pilklayout::bassKnob},
            {"midKnob", &e.midKnob, {680, 275, 36, 36}, pilklayout::midKnob},
            {"trebleKnob", &e.trebleKnob, {740, 275, 36, 36}, pilklayout::trebleKnob},
            {"mixKnob", &e.mixKnob, {40, 161, 36, 36}, pilklayout::mixKnob},
            {"makeUpKnob", &e.makeUpKnob, {953, 162, 36, 36}, pilklayout::makeUpKnob},
            {"bypassSwitch", &e.bypassSwitch, {8, 7, 34, 34}, pilklayout::bypassSwitch},
            {"lookaheadSwitch", &e.lookaheadSwitch, {29, 104, 56, 31}, pilklayout::lookaheadSwitch},
            {"attackSwitch", &e.attackSwitch, {145, 278, 74, 31}, pilklayout::attackSwitch},
            {"ratioSwitch", &e.ratioSwitch, {250, 278, 74, 31}, pilklayout::ratioSwitch},
            {"releaseSwitch", &e.releaseSwitch, {355, 278, 74, 31}, pilklayout::releaseSwitch},
            {"maximizeSwitch", &e.maximizeSwitch, {943, 102, 56, 31}, pilklayout::maximizeSwitch},
            {"brickwallSwitch", &e.brickwallSwitch, {943, 278, 56, 31}, pilklayout::brickwallSwitch},
            {"versionLabel", &e.versionLabel, {42, 31, 78, 14}, pilklayout::versionLabel},
            {"presetBar",
             &e.presetController.getView().getRevealButton(),
             {387, 13, 247, 23},
             pilklayout::presetBar},
            {"presetManager", &e.presetController.getView(), {330, 0, 370, 335}, pilklayout::presetManager},
        };
    }
};

namespace editor_test
{
// What the processor tells its listeners, as the host's wrapper hears it: parameter changes
// with host notification and change gestures.
struct HostEvent
{
    std::string kind; // "change", "begin", "end"
    int index;
    float value;

    // Compares the float exactly, so an expected value must be the very one that was sent, not a
    // rounded decimal.
    bool operator==(const HostEvent& o) const
    {
        return kind == o.kind && index == o.index && value == o.value;
    }
};

// Lets a failed expectation print an event as, say, change(3, 0.5) instead of raw bytes.
inline std::ostream& operator<<(std::ostream& os, const HostEvent& e)
{
    return os << e.kind << "(" << e.index << ", " << e.value << ")";
}

// Appends events in the order of the calls and takes no lock, so parameters should change on the
// test's own thread.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        events.push_back({"change", index, value});
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        // Gestures carry no value; the fixed 0 keeps them comparable with ==.
        events.push_back({"begin", index, 0.0f});
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        events.push_back({"end", index, 0.0f});
    }

    std::vector<std::string> kinds() const
    {
        std::vector<std::string> k;
        for (const auto& e : events)
            k.push_back(e.kind);
        return k;
    }

    // hostSets() is recorded here too, so clear this before counting what a control sends.
    std::vector<HostEvent> events;
};

// A processor on an empty application-data folder with an editor on it, visible (so that
// repaints travel) but on no desktop: nothing paints or ticks unless a test says so.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor().addListener(&host);
        makeEditor();
    }

    void TearDown() override
    {
        // The editor goes while the recorder still listens, so anything its destruction reports is
        // recorded as well.
        editor.reset();
        processor().removeListener(&host);
    }

    void makeEditor()
    {
        // Without this, the new editor would be built while the old one was still alive on the
        // same processor.
        editor.reset();
        editor = std::make_unique<PilkatorAudioProcessorEditor>(processor());
        editor->setVisible(true);
    }

    // Starts recording repaints of the editor and its children.
    RepaintRecorder& recordRepaints()
    {
        // The editor takes ownership of the recorder, so the returned reference dies with the
        // editor or when another recorder is installed.
        auto* recorder = new RepaintRecorder();
        editor->setCachedComponentImage(recorder);
        recorder->clear(); // installing it repaints
        return *recorder;
    }

    PilkatorAudioProcessor& processor() { return fresh.processor; }
    juce::AudioProcessorParameter& parameter(int i) { return fresh.parameter(i); }
    // As the host sets a parameter (automation, a restored state).
    void hostSets(int i, float v) { parameter(i).setValueNotifyingHost(v); }
    void tick() { editor->timerCallback(); }

    // Declared first and so destroyed last, after the editor and the recorder that depend on it.
    plugintest::FreshProcessor fresh;
    HostRecorder host;
    std::unique_ptr<PilkatorAudioProcessorEditor> editor;
};
} // namespace editor_test
