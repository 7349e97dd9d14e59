#include "PilkatorAudioProcessorEditor.h"

#include "OMImages.h"
#include "ParameterList.h"
#include "PilkEditorLayout.h"
#include "PilkatorAudioProcessor.h"
#include "SharedFontSet.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
// A font on a typeface of its own, made from the embedded Overpass SemiBold. Should the data
// ever fail to load, the framework's default font stands in rather than a null typeface.
juce::Font embeddedSemiBold()
{
    auto typeface = juce::Typeface::createSystemTypefaceFor(BinaryData::overpasssemibold_ttf,
                                                            (size_t)BinaryData::overpasssemibold_ttfSize);
    if (typeface == nullptr)
        return {};
    return juce::Font(typeface);
}

const char* const twoPositions[] = {"ds_1", "ds_2"};
const char* const threePositions[] = {"ms_1", "ms_2", "ms_3"};
const char* const bypassPositions[] = {"btn_bypass", "btn_bypass_active"};

const juce::String versionString = JucePlugin_VersionString;

// A picture without a single transparent pixel, kept without its alpha channel: it draws
// exactly the same, as a copy instead of a blend, which matters for the background that is
// drawn again under the bar display at every tick.
juce::Image withoutAlphaWhenOpaque(const juce::Image& image)
{
    if (!image.isValid() || !image.hasAlphaChannel())
        return image;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelColour(x, y).getAlpha() != 255)
                return image;
    return image.convertedToFormat(juce::Image::RGB);
}

// Number of lit LEDs of a column: they light from the bottom up.
int litLeds(const Meters& meter)
{
    int lit = 0;
    while (lit < meter.numLeds && meter.isLit(lit))
        ++lit;
    return lit;
}
} // namespace

PilkatorAudioProcessorEditor::PilkatorAudioProcessorEditor(PilkatorAudioProcessor& processor)
    : juce::AudioProcessorEditor(processor), audioProcessor(processor),
      presetController(&processor.getPresetStore(), this, presetBarStyle())
{
    audioProcessor.addChangeListener(this);

    // Everything that paints text needs the font set, so it comes first.
    auto* fonts = SharedFontSet::acquire(embeddedSemiBold(), embeddedSemiBold(), embeddedSemiBold());

    backgroundImage = withoutAlphaWhenOpaque(loadScaledImage("main"));

    addAndMakeVisible(signalView);

    for (auto* meter : {&inputMeterLeft, &inputMeterRight, &outputMeterLeft, &outputMeterRight})
    {
        meter->numLeds = pilklayout::meterLeds;
        addAndMakeVisible(*meter);
    }

    valueControl.callback = this;
    for (int zone = 0; zone < 3; ++zone)
    {
        valueControl.zoneParameter[zone] = zone;
        valueControl.setValueFor(zone, parameterValue(zone));
    }
    for (int zone = 0; zone < 3; ++zone)
        controls.push_back(&valueControl);
    addAndMakeVisible(valueControl);

    attachKnob(bassKnob, "knob_bass", pilkparams::eqLowGain);
    attachKnob(midKnob, "knob_mid", pilkparams::eqMidGain);
    attachKnob(trebleKnob, "knob_treble", pilkparams::eqHighGain);
    attachSwitch(lookaheadSwitch, pilkparams::lookahead, twoPositions, 2, false);
    attachSwitch(bypassSwitch, pilkparams::bypass, bypassPositions, 2, true);
    attachKnob(mixKnob, "knob_mix", pilkparams::mix);
    attachSwitch(attackSwitch, pilkparams::attack, threePositions, 3, false);
    attachSwitch(releaseSwitch, pilkparams::release, threePositions, 3, false);
    attachSwitch(ratioSwitch, pilkparams::ratio, threePositions, 3, false);
    attachSwitch(maximizeSwitch, pilkparams::maximize, twoPositions, 2, false);
    makeUpBackImage = loadScaledImage("knob_makeup_back");
    attachKnob(makeUpKnob, "knob_makeup_front", pilkparams::makeUpGain);
    attachSwitch(brickwallSwitch, pilkparams::brickwall, twoPositions, 2, false);
    jassert(controls.size() == pilkparams::count);

    versionLabel.setText("v" + versionString, juce::dontSendNotification);
    fonts->thirdFont.setHeight(11.0f);
    versionLabel.setFont(fonts->thirdFont);
    versionLabel.setJustificationType(juce::Justification::topLeft);
    versionLabel.setColour(juce::Label::textColourId, juce::Colours::black.withAlpha(0.8f));
    addAndMakeVisible(versionLabel);

    presetController.refresh();
    // Before the pop-up, which lies above it.
    addAndMakeVisible(presetController.getView().getRevealButton());

    // Last, so that it lies above every other child.
    addAndMakeVisible(valuePopup);

    setSize(pilklayout::designWidth, pilklayout::designHeight);
    startTimer(16);
}

PilkatorAudioProcessorEditor::~PilkatorAudioProcessorEditor()
{
    audioProcessor.removeChangeListener(this);
    SharedFontSet::release();
}

// The preset bar's look: Overpass SemiBold at 16, the name darker while the preset is loaded,
// and the 2x arrow pictures taken as they are, drawn at 26 x 26 on the bar's 23-pixel squares.
PMStyle PilkatorAudioProcessorEditor::presetBarStyle()
{
    const auto left = juce::ImageCache::getFromMemory(BinaryData::button_preset_left2x_png,
                                                      BinaryData::button_preset_left2x_pngSize);
    const auto leftDisabled = juce::ImageCache::getFromMemory(
        BinaryData::button_preset_left_disabled2x_png, BinaryData::button_preset_left_disabled2x_pngSize);
    const auto right = juce::ImageCache::getFromMemory(BinaryData::button_preset_right2x_png,
                                                       BinaryData::button_preset_right2x_pngSize);
    const auto rightDisabled = juce::ImageCache::getFromMemory(
        BinaryData::button_preset_right_disabled2x_png, BinaryData::button_preset_right_disabled2x_pngSize);
    return PMStyle(embeddedSemiBold(), 16.0f, juce::Image(), juce::Colours::black.withAlpha(0.8f),
                   juce::Colours::black.withAlpha(0.5f), left, left, leftDisabled, right, right,
                   rightDisabled, {26.0f, 26.0f});
}

void PilkatorAudioProcessorEditor::attachKnob(OMImageKnob& knob, const char* imageBaseName, int paramIndex)
{
    knob.setup(paramIndex, imageBaseName, this);
    controls.push_back(&knob);
    addAndMakeVisible(knob);
    knob.setValue(parameterValue(paramIndex));
}

void PilkatorAudioProcessorEditor::attachSwitch(OMMultiSwitch& control, int paramIndex,
                                                const char* const* imageBaseNames, int count, bool toggle)
{
    control.setup(paramIndex, imageBaseNames, count, this);
    control.toggleMode = toggle;
    addAndMakeVisible(control);
    control.setValue(parameterValue(paramIndex));
    controls.push_back(&control);
}

bool PilkatorAudioProcessorEditor::isParameterIndex(int paramIndex)
{
    return paramIndex >= 0 && paramIndex < pilkparams::count;
}

juce::AudioProcessorParameter& PilkatorAudioProcessorEditor::parameter(int paramIndex)
{
    return audioProcessor.getParameterAt(paramIndex);
}

float PilkatorAudioProcessorEditor::parameterValue(int paramIndex)
{
    return parameter(paramIndex).getValue();
}

// Centres the design in the current bounds. Worked out in double precision from the integer
// size, then kept as floats: children land on truncated whole pixels, pictures on the exact spot.
juce::Point<float> PilkatorAudioProcessorEditor::layoutOrigin() const
{
    return {(float)(getWidth() * 0.5 - pilklayout::designWidth * 0.5),
            (float)(getHeight() * 0.5 - pilklayout::designHeight * 0.5)};
}

void PilkatorAudioProcessorEditor::resized()
{
    // The preset side by the same rule: the bar, and the overlay, which is placed while it is
    // closed too and becomes a child only while it is open.
    auto& presetManager = presetController.getView();
    struct Placement
    {
        juce::Component* child;
        juce::Rectangle<int> area;
    };
    const Placement placements[] = {
        {&valueControl, pilklayout::valueControl},
        {&signalView, pilklayout::signalView},
        {&inputMeterLeft, pilklayout::inputMeterLeft},
        {&inputMeterRight, pilklayout::inputMeterRight},
        {&outputMeterLeft, pilklayout::outputMeterLeft},
        {&outputMeterRight, pilklayout::outputMeterRight},
        {&bassKnob, pilklayout::bassKnob},
        {&midKnob, pilklayout::midKnob},
        {&trebleKnob, pilklayout::trebleKnob},
        {&mixKnob, pilklayout::mixKnob},
        {&makeUpKnob, pilklayout::makeUpKnob},
        {&bypassSwitch, pilklayout::bypassSwitch},
        {&lookaheadSwitch, pilklayout::lookaheadSwitch},
        {&attackSwitch, pilklayout::attackSwitch},
        {&ratioSwitch, pilklayout::ratioSwitch},
        {&releaseSwitch, pilklayout::releaseSwitch},
        {&maximizeSwitch, pilklayout::maximizeSwitch},
        {&brickwallSwitch, pilklayout::brickwallSwitch},
        {&versionLabel, pilklayout::versionLabel},
        {&presetManager.getRevealButton(), pilklayout::presetBar},
        {&presetManager, pilklayout::presetManager},
    };

    const auto origin = layoutOrigin();
    for (const auto& p : placements)
        p.child->setBounds((int)(origin.x + (float)p.area.getX()), (int)(origin.y + (float)p.area.getY()),
                           p.area.getWidth(), p.area.getHeight());
}

void PilkatorAudioProcessorEditor::paint(juce::Graphics& g)
{
    const auto origin = layoutOrigin();

    const juce::Rectangle<float> backgroundArea{origin.x, origin.y, (float)pilklayout::designWidth,
                                                (float)pilklayout::designHeight};

    // The fill shows only where the background leaves room: around a design smaller than the
    // window, at edges that fall between pixels, through transparent pixels. Where an opaque
    // background on whole pixels covers the window it is left out: it would be drawn over at
    // once, and the bar display's area is painted again at every tick.
    const bool backgroundHidesFill = backgroundImage.isValid() && !backgroundImage.hasAlphaChannel() &&
                                     backgroundArea.toNearestInt().toFloat() == backgroundArea &&
                                     backgroundArea.contains(getLocalBounds().toFloat());
    if (!backgroundHidesFill)
        g.fillAll(juce::Colour::fromFloatRGBA(0.22f, 0.24f, 0.26f, 1.0f));

    if (backgroundImage.isValid())
        g.drawImage(backgroundImage, backgroundArea, juce::RectanglePlacement::stretchToFit);

    // With Maximize on, the automatic make-up replaces the manual one: its plate fades back.
    if (parameterValue(pilkparams::maximize) >= 0.5f)
        g.setOpacity(0.1f);

    if (makeUpBackImage.isValid())
        g.drawImage(makeUpBackImage, pilklayout::makeUpPlate.toFloat() + origin,
                    juce::RectanglePlacement::stretchToFit);
}

//==============================================================================
// The controls' callback.

void PilkatorAudioProcessorEditor::valueChanged(EComponent* sender, int paramIndex, float value)
{
    if (!isParameterIndex(paramIndex))
        return;

    parameter(paramIndex).setValueNotifyingHost(value);
    valuePopup.setText(valueText(paramIndex, value));

    // The value control's pop-up rides on the zone's outline while it is dragged.
    if (paramIndex <= pilkparams::outputGain)
        placePopup(sender, paramIndex, value);

    if (paramIndex == pilkparams::maximize)
        repaint();
}

void PilkatorAudioProcessorEditor::mouseEntered(EComponent*, int) {}

void PilkatorAudioProcessorEditor::mouseExited(EComponent*, int) {}

void PilkatorAudioProcessorEditor::interactionStarted(EComponent* sender, int paramIndex, juce::Point<float>)
{
    if (!isParameterIndex(paramIndex))
        return;

    const float v = parameterValue(paramIndex);
    placePopup(sender, paramIndex, v);
    valuePopup.shown = true;
    valuePopup.setText(valueText(paramIndex, v));
}

void PilkatorAudioProcessorEditor::interactionEnded(EComponent*, int)
{
    valuePopup.shown = false;
}

void PilkatorAudioProcessorEditor::reservedA() {}

void PilkatorAudioProcessorEditor::reservedB() {}

juce::String PilkatorAudioProcessorEditor::getParameterText(int paramIndex)
{
    return getParameterName(paramIndex);
}

juce::String PilkatorAudioProcessorEditor::getParameterName(int paramIndex)
{
    if (!isParameterIndex(paramIndex))
        return {};
    return pilkparams::list[(size_t)paramIndex].name;
}

float PilkatorAudioProcessorEditor::getDefaultValue(int paramIndex)
{
    if (!isParameterIndex(paramIndex))
        return 0.0f;
    return pilkparams::list[(size_t)paramIndex].defaultValue;
}

float PilkatorAudioProcessorEditor::getParameterValue(int paramIndex)
{
    if (!isParameterIndex(paramIndex))
        return 0.0f;
    return parameterValue(paramIndex);
}

void PilkatorAudioProcessorEditor::beginGesture(EComponent*, int paramIndex)
{
    if (isParameterIndex(paramIndex))
        parameter(paramIndex).beginChangeGesture();
}

void PilkatorAudioProcessorEditor::endGesture(EComponent*, int paramIndex)
{
    if (isParameterIndex(paramIndex))
        parameter(paramIndex).endChangeGesture();
}

//==============================================================================
// The preset side.

std::unique_ptr<juce::MemoryBlock> PilkatorAudioProcessorEditor::getState()
{
    auto block = std::make_unique<juce::MemoryBlock>();
    audioProcessor.getStateData(*block, true);
    return block;
}

void PilkatorAudioProcessorEditor::setState(const void* data, int size)
{
    audioProcessor.setStateData(data, size, true);
}

juce::Component* PilkatorAudioProcessorEditor::getOwnerComponent()
{
    return this;
}

void PilkatorAudioProcessorEditor::changeListenerCallback(juce::ChangeBroadcaster*)
{
    presetController.refresh();
}

void PilkatorAudioProcessorEditor::placePopup(EComponent* sender, int paramIndex, float v)
{
    if (sender == nullptr)
        return;

    const auto area = getLocalArea(sender, sender->getLocalBounds());
    const int cx = area.getX();
    const int cy = area.getY();
    const int cw = area.getWidth();

    int x = 0;
    int y = 0;
    if (paramIndex <= pilkparams::outputGain)
    {
        // Over the centre of the zone, its top edge 20 pixels above the control at 1 and
        // (H / 2 - 20) pixels lower at 0.
        static constexpr double zoneCentre[] = {0.2, 0.5, 0.8};
        static constexpr double zoneShift[] = {-55.0, 0.0, 55.0};
        const float h = (float)valueControl.getHeight();
        y = (int)((float)(cy - 20) + (h * 0.5f - 20.0f) * (1.0f - v));
        x = (int)(cx + cw * zoneCentre[paramIndex] - 22.0 + zoneShift[paramIndex]);
    }
    else
    {
        x = (int)(cx + cw * 0.5 - 22.0);
        y = cy - 34;
    }
    valuePopup.setBounds(x, y, popupWidth, popupHeight);
}

juce::String PilkatorAudioProcessorEditor::gainText(float gain)
{
    if (gain <= 0.00001f)
        return "-inf dB";
    const float d = 20.0f * std::log10(gain);
    if (d <= -100.0f)
        return "-inf dB";
    return juce::String((double)d, 1) + " dB";
}

// The display law: the pop-up's texts have a rule of their own (single precision, then the
// framework's rounding to one or two decimals) and are not taken from the engine's setters,
// although their factors match the gains the engine makes of the same values.
juce::String PilkatorAudioProcessorEditor::valueText(int paramIndex, float v)
{
    switch (paramIndex)
    {
    case pilkparams::inputGain:
        return gainText(v * 1.99f + 0.01f);
    case pilkparams::threshold:
        return juce::String((double)((1.0f - v) * -36.0f), 1) + " dB";
    case pilkparams::outputGain:
        return gainText(v);
    case pilkparams::eqLowGain:
    case pilkparams::eqMidGain:
    case pilkparams::eqHighGain:
        return gainText(v * 2.0f);
    case pilkparams::mix:
        return juce::String((double)(v * 100.0f), 1) + "%";
    case pilkparams::makeUpGain:
        return gainText(v * 10.0f + 1.0f);
    default:
        return juce::String((double)v, 2);
    }
}

//==============================================================================
// The timer: what changed without the user, brought into the window.

void PilkatorAudioProcessorEditor::followReading(Meters& meter, float reading)
{
    // Jumps up to a new peak at once, falls by 1 dB per tick; a NaN never replaces the level.
    // Only the LEDs that this lights or darkens are drawn again: the rest look as they did.
    const int litBefore = litLeds(meter);
    meter.levelDb = meter.levelDb - 1.0f;
    if (reading > meter.levelDb)
        meter.levelDb = reading;
    const int litAfter = litLeds(meter);
    if (litAfter != litBefore)
    {
        const auto lowest = meter.ledBounds(juce::jmin(litBefore, litAfter));
        const auto highest = meter.ledBounds(juce::jmax(litBefore, litAfter) - 1);
        meter.repaint(lowest.getUnion(highest).getSmallestIntegerContainer());
    }
}

void PilkatorAudioProcessorEditor::timerCallback()
{
    for (int i = 0; i < pilkparams::count; ++i)
    {
        const float v = parameterValue(i);
        auto* control = controls[(size_t)i];
        if (!(v == control->getValueFor(i)))
        {
            control->setValueFor(i, v);
            if (i == pilkparams::maximize)
                repaint();
        }
    }

    makeUpKnob.setAlpha(parameterValue(pilkparams::maximize) < 0.5f ? 1.0f : 0.3f);

    // While the preset manager is open, its plate hides the middle of the bar display: that
    // part is not drawn again at every tick, nor is the plate over it.
    const auto& presetManager = presetController.getView();
    signalView.setCoveredArea(presetManager.getParentComponent() == this
                                  ? presetManager.getOpaqueBounds() - signalView.getPosition()
                                  : juce::Rectangle<int>());

    const EngineView engine = audioProcessor.getEngineView();
    signalView.setBuffers(&engine.inputHistory(), &engine.compressedHistory(), &engine.outputHistory(),
                          parameterValue(pilkparams::threshold));

    const Float4 r = engine.readMeters();
    const bool stereo = audioProcessor.getTotalNumInputChannels() >= 2;
    followReading(inputMeterLeft, r[0]);
    followReading(outputMeterLeft, r[2]);
    followReading(inputMeterRight, stereo ? r[1] : r[0]);
    followReading(outputMeterRight, stereo ? r[3] : r[2]);

    valuePopup.fadeStep();
}
