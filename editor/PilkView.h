#pragma once

#include <DisplayHistory.h>
#include <juce_gui_basics/juce_gui_basics.h>

// A row of thin vertical bars showing the signal on its way through the compressor: the input
// in the left quarter, the signal after the compressor (bent by a curve that follows the
// threshold) in the middle half and the output in the right quarter, with cross-fades where the
// sections meet. Every painting draws the engine's histories as they stand and then halves each
// entry, so the bars fall away when no new audio arrives. The histories stay the engine's.
class PilkView : public juce::Component
{
public:
    ~PilkView() override;

    // Borrows the three histories until the next call; threshold is the normalised Threshold.
    void setBuffers(DisplayHistory* input, DisplayHistory* compressed, DisplayHistory* output,
                    float threshold);

    // A part of the display, in its own coordinates, that something opaque above it hides
    // (the preset manager's plate): the display's repaints leave it out, as nothing drawn there
    // would show. Empty: none.
    void setCoveredArea(juce::Rectangle<int> area) { coveredArea = area; }

    void paint(juce::Graphics& g) override;

private:
    juce::Rectangle<int> coveredArea;
    float inputFraction = 0.25f;
    float compressedFraction = 0.5f;
    float outputFraction = 0.25f;
    float crossFadeFraction = 0.13f;
    DisplayHistory* inputHistory = nullptr;
    DisplayHistory* outputHistory = nullptr;
    DisplayHistory* compressedHistory = nullptr;
    float exponent = 0.0f;
};
