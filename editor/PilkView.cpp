#include "PilkView.h"

#include <cmath>

PilkView::~PilkView() = default;

void PilkView::setBuffers(DisplayHistory* input, DisplayHistory* compressed, DisplayHistory* output,
                          float threshold)
{
    exponent = std::pow(threshold * 0.95f + 0.05f, 2.0f);
    inputHistory = input;
    compressedHistory = compressed;
    outputHistory = output;

    // Every painting draws and decays all three sections; the clip only spares the pixels.
    const auto covered = coveredArea.getIntersection(getLocalBounds());
    if (covered.isEmpty())
    {
        repaint();
        return;
    }
    juce::RectangleList<int> visible(getLocalBounds());
    visible.subtract(covered);
    for (const auto& area : visible)
        repaint(area);
}

namespace
{
// Walks all three sections with one x position and one countdown, so that a bar stands every
// 6 pixels evenly across the section borders.
struct BarWalk
{
    juce::Graphics& g;
    float half;
    float x = 0.0f;
    float countdown = 0.0f;

    // True when a bar falls on this entry.
    bool due()
    {
        if (!(countdown < 0.0f))
            return false;
        countdown += 6.0f;
        return true;
    }

    void draw(int pixelX, float v)
    {
        const float h = 2.0f * v + 1.0f;
        if (h > 0.0f)
            g.fillRect(juce::Rectangle<float>((float)pixelX, half - v - 0.5f, 1.0f, h));
    }

    void advance(float step)
    {
        x += step;
        countdown -= step;
    }
};
} // namespace

void PilkView::paint(juce::Graphics& g)
{
    if (inputHistory == nullptr || compressedHistory == nullptr || outputHistory == nullptr)
        return;

    constexpr int n = DisplayHistory::size;
    const float width = (float)getWidth();
    const float half = (float)getHeight() * 0.5f;
    const float inputWidth = width * inputFraction;
    const float compressedWidth = width * compressedFraction;
    const float outputWidth = width * outputFraction;
    const float fadeWidth = width * crossFadeFraction;
    const float inputStep = inputWidth / (float)n;
    const float compressedStep = compressedWidth / (float)n;
    const float outputStep = outputWidth / (float)n;

    // Quiet entries are lifted at low thresholds (close to a square root), shown linearly at 1.
    const float power = exponent * 0.5f + 0.5f;
    const auto inputScale = [&](int i) { return std::abs(inputHistory->read(i)) * half * 0.35f; };
    const auto outputScale = [&](int i) { return std::abs(outputHistory->read(i)) * half * 0.6f; };

    g.setColour(juce::Colours::black.withAlpha(0.6f));
    BarWalk walk{g, half};

    // Input and output bars show the largest entry since their section's previous bar.
    float largest = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        largest = juce::jmax(largest, inputScale(i));
        if (walk.due())
        {
            walk.draw(juce::roundToInt(walk.x), largest);
            largest = 0.0f;
        }
        walk.advance(inputStep);
    }

    float p = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float c = std::pow(std::abs(compressedHistory->read(i)), power) * half * 0.8f;
        float v = c;
        if (p < fadeWidth)
        {
            const float o = 1.0f - p / fadeWidth;
            v = inputScale(i) * o + c * (1.0f - o);
        }
        else if (p > compressedWidth - fadeWidth)
        {
            const float o = (p - (compressedWidth - fadeWidth)) / fadeWidth;
            v = outputScale(i) * o + c * (1.0f - o);
        }
        if (walk.due())
            walk.draw((int)walk.x, v);
        walk.advance(compressedStep);
        p += compressedStep;
    }

    largest = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        largest = juce::jmax(largest, outputScale(i));
        if (walk.due())
        {
            walk.draw((int)walk.x, largest);
            largest = 0.0f;
        }
        walk.advance(outputStep);

        // Decay after drawing: with no new audio every bar halves at each painting.
        inputHistory->halve(i);
        compressedHistory->halve(i);
        outputHistory->halve(i);
    }
}
