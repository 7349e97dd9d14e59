/*
 * Paints a bar display fed by three histories and checks the value, place and number of its bars.
 * A test fills the histories, hands them over with setBuffers and paints; the recorded
 * one-pixel-wide rectangles are then turned back into values. Painting halves the entries it has
 * drawn, so a test that needs the same input again has to refill it. The outer quarters of the
 * width show input and output, and the middle half fades from the input through the compressed
 * signal to the output.
 */
#include "EditorTestSupport.h"

#include <PilkView.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace editor_test;

namespace
{
constexpr int entries = DisplayHistory::size;
constexpr float half = 104.5f; // of the editor's 209-pixel view
// 97.24 pixels, the length of the fade at either end of the middle section; the comments below
// call it F.
constexpr float fadeWidth = 748 * 0.13f;

void fill(DisplayHistory& h, float v)
{
    for (int i = 0; i < entries; ++i)
        h.write(i, v);
}

struct Bar
{
    float x, v; // whole-pixel x and the bar's value (half its height less half a pixel)
};

class BarDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override { view.setBounds(0, 0, 748, 209); }

    // Paints once, which also decays the histories. A value v is drawn 2v + 1 pixels high around
    // the centre line, so silence still leaves a one-pixel dot, and v comes back as (height - 1) /
    // 2.
    std::vector<Bar> paintBars()
    {
        Painting painting(view);
        std::vector<Bar> bars;
        for (const auto& r : painting.context->rects)
        {
            EXPECT_EQ(r.area.getWidth(), 1.0f);
            EXPECT_NEAR(r.area.getCentreY(), half, 1e-3);
            EXPECT_EQ(r.colour, juce::Colours::black.withAlpha(0.6f));
            bars.push_back({r.area.getX(), (r.area.getHeight() - 1.0f) * 0.5f});
        }
        return bars;
    }

    // The range is half open, so a bar at exactly 187 counts for the middle section and not for
    // the input as well.
    static std::vector<Bar> section(const std::vector<Bar>& bars, float from, float to)
    {
        std::vector<Bar> result;
        for (const auto& b : bars)
            if (b.x >= from && b.x < to)
                result.push_back(b);
        return result;
    }

    static float largest(const std::vector<Bar>& bars)
    {
        float v = 0.0f;
        for (const auto& b : bars)
            v = std::max(v, b.v);
        return v;
    }

    // The view works on these through pointers, so they are declared before it and outlive it.
    DisplayHistory input, compressed, output;
    PilkView view;
};
} // namespace

TEST_F(BarDisplayTest, DrawsNothingAndTouchesNothingBeforeItHasHistories)
{
    fill(input, 0.5f);
    Painting painting(view);
    EXPECT_TRUE(painting.context->rects.empty());
    EXPECT_TRUE(painting.context->paths.empty());
    // A painting that had the histories would have halved this entry to 0.25.
    EXPECT_EQ(input.read(7), 0.5f);
}

TEST_F(BarDisplayTest, SilenceDrawsADotEverySixPixelsAcrossTheSections)
{
    view.setBuffers(&input, &compressed, &output, 0.5f);
    const auto bars = paintBars();
    // Bars at 0, 6, 12 and so on up to 744 make 125, of which 32 lie below 187, 62 from there to
    // 561 and 31 after it. The spacing check below leaves a pixel either way.
    ASSERT_EQ(bars.size(), 125u);
    EXPECT_EQ(section(bars, 0, 187).size(), 32u);
    EXPECT_EQ(section(bars, 187, 561).size(), 62u);
    EXPECT_EQ(section(bars, 561, 748).size(), 31u);
    for (size_t i = 0; i < bars.size(); ++i)
    {
        EXPECT_EQ(bars[i].v, 0.0f);
        if (i > 0)
        {
            EXPECT_GE(bars[i].x - bars[i - 1].x, 5.0f);
            EXPECT_LE(bars[i].x - bars[i - 1].x, 7.0f);
        }
    }
}

TEST_F(BarDisplayTest, InputAndOutputBarsShowTheLargestEntrySinceTheirLastBar)
{
    // The sign does not matter: -1 gives a full input bar. There are more entries than bars, so a
    // display that sampled single entries could miss this one.
    input.write(100, -1.0f);
    output.write(300, 1.0f);
    view.setBuffers(&input, &compressed, &output, 1.0f);
    const auto bars = paintBars();

    const auto in = section(bars, 0, 187), out = section(bars, 561, 748);
    EXPECT_NEAR(largest(in), 36.575f, 1e-3);
    EXPECT_NEAR(largest(out), 62.7f, 1e-3);
    EXPECT_EQ(std::count_if(in.begin(), in.end(), [](const Bar& b) { return b.v > 0; }), 1);
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const Bar& b) { return b.v > 0; }), 1);

    // The bar stands at the entry's place, not at the section's start.
    const auto inputBar = std::find_if(in.begin(), in.end(), [](const Bar& b) { return b.v > 0; });
    // 512 entries share 187 pixels, which puts entry 100 near x = 36.5. The bar that collects it
    // may stand up to one bar spacing away.
    EXPECT_NEAR(inputBar->x, 100 * 187.0f / 512, 6.0f);
}

TEST_F(BarDisplayTest, MiddleSectionCrossFadesFromTheInputAndIntoTheOutput)
{
    const float middleStart = 187, middleWidth = 374;
    // Each call paints, and so halves the histories. The loops below call it in the range
    // expression, which is evaluated once, so each fill is painted once.
    const auto bars = [&]
    {
        view.setBuffers(&input, &compressed, &output, 1.0f);
        return section(paintBars(), middleStart, middleStart + middleWidth);
    };

    // Input alone: full weight at the start, none from F pixels on.
    fill(input, 1.0f);
    for (const auto& b : bars())
    {
        const float p = b.x - middleStart; // the entry's place lies in [p, p + 1)
        // The weight falls in a straight line, so its values at the two edges of the pixel enclose
        // the bar. At p = 53 they are 1 - 54 / 97.24 = 0.445 and 1 - 53 / 97.24 = 0.455, a bar of
        // 16.26 to 16.64.
        const float lo = 36.575f * std::max(0.0f, 1.0f - (p + 1) / fadeWidth);
        const float hi = 36.575f * std::max(0.0f, 1.0f - p / fadeWidth);
        EXPECT_GE(b.v, lo - 1e-3) << "at " << b.x;
        EXPECT_LE(b.v, hi + 1e-3) << "at " << b.x;
    }
    // The painting left 0.5 in every entry, which would otherwise still show while the output is
    // tested alone.
    fill(input, 0.0f);

    // Output alone: none until F pixels before the end, full weight at the end.
    fill(output, 1.0f);
    for (const auto& b : bars())
    {
        const float p = b.x - middleStart;
        // The rise starts at p = 374 - 97.24 = 276.76. The weight now grows with p, so the near
        // edge of the pixel gives the lower bound.
        const float lo = 62.7f * std::max(0.0f, (p - (middleWidth - fadeWidth)) / fadeWidth);
        const float hi = 62.7f * std::max(0.0f, (p + 1 - (middleWidth - fadeWidth)) / fadeWidth);
        EXPECT_GE(b.v, lo - 1e-3) << "at " << b.x;
        EXPECT_LE(b.v, hi + 1e-3) << "at " << b.x;
    }
    fill(output, 0.0f);

    // Compressed alone: rises over the first F pixels, flat, falls over the last F.
    fill(compressed, 1.0f);
    const float c = half * 0.8f;
    for (const auto& b : bars())
    {
        const float p = b.x - middleStart;
        // The smallest term wins: the flat top, the rising side or the falling side. Each side
        // uses the pixel edge that makes it smaller here and larger in the upper bound.
        const float weightLo = std::min({1.0f, p / fadeWidth, (middleWidth - (p + 1)) / fadeWidth});
        const float weightHi = std::min({1.0f, (p + 1) / fadeWidth, (middleWidth - p) / fadeWidth});
        EXPECT_GE(b.v, c * std::max(0.0f, weightLo) - 1e-3) << "at " << b.x;
        EXPECT_LE(b.v, c * weightHi + 1e-3) << "at " << b.x;
    }
}

TEST_F(BarDisplayTest, LowThresholdsLiftQuietCompressedEntries)
{
    fill(compressed, 0.01f);
    // Refills on each call because the previous painting halved the entries. Only bars from 285.24
    // to 462.76 are returned, more than a pixel clear of both fades, where the compressed signal
    // has its full weight.
    const auto flatPart = [&](float threshold)
    {
        fill(compressed, 0.01f);
        view.setBuffers(&input, &compressed, &output, threshold);
        return section(paintBars(), 187 + fadeWidth + 1, 561 - fadeWidth - 1);
    };
    for (const auto& b : flatPart(1.0f))
        EXPECT_NEAR(b.v, 0.01f * half * 0.8f, 1e-4);
    // 0.01 to the power 0.50125 is 0.0994, which gives 8.31 pixels against 0.84 at threshold 1.
    for (const auto& b : flatPart(0.0f))
        EXPECT_NEAR(b.v, std::pow(0.01f, 0.50125f) * half * 0.8f, 1e-3); // about ten times taller
}

TEST_F(BarDisplayTest, EveryPaintingHalvesEveryEntryOnceAfterDrawingIt)
{
    // The entries differ, so one that is skipped or halved twice fails at its own index. The
    // compressed ones are negative to show that the sign survives. Halving these numbers is exact
    // in a float, which allows ASSERT_EQ.
    for (int i = 0; i < entries; ++i)
    {
        input.write(i, (float)(i + 1));
        compressed.write(i, (float)-(i + 1));
        output.write(i, 0.5f * (float)(i + 1));
    }
    view.setBuffers(&input, &compressed, &output, 1.0f);
    const auto first = paintBars();
    for (int i = 0; i < entries; ++i)
    {
        ASSERT_EQ(input.read(i), 0.5f * (float)(i + 1)) << i;
        ASSERT_EQ(compressed.read(i), -0.5f * (float)(i + 1)) << i;
        ASSERT_EQ(output.read(i), 0.25f * (float)(i + 1)) << i;
    }

    // Painted without a refill, so it shows what the first painting left. At threshold 1 a bar is
    // proportional to its entry, so halved entries give halved bars.
    const auto second = paintBars();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_NEAR(second[i].v, first[i].v * 0.5f, first[i].v * 1e-5f);
}

// Under something opaque (the preset manager's plate) nothing drawn shows: the display's own
// repaints leave that part out, and every painting still draws and decays all of it.
TEST_F(BarDisplayTest, ACoveredPartIsLeftOutOfItsRepaintsButNotOutOfItsDecay)
{
    // JUCE ignores repaint calls on a component that is not visible, and the recorder would then
    // hear nothing.
    view.setVisible(true);
    auto* recorder = new RepaintRecorder();
    // The view takes ownership of the recorder; the raw pointer is good for as long as the view
    // keeps it.
    view.setCachedComponentImage(recorder);
    recorder->clear();
    fill(input, 0.5f);

    // Covers x from 203 up to 551, which leaves strips 203 and 197 pixels wide. It has to be set
    // before setBuffers, which triggers the repaint being checked.
    view.setCoveredArea({203, 0, 348, 209});
    view.setBuffers(&input, &compressed, &output, 1.0f);
    EXPECT_EQ(recorder->wholeRepaints, 0);
    juce::RectangleList<int> repainted;
    for (const auto& area : recorder->areas)
        repainted.add(area);
    EXPECT_EQ(repainted.getBounds(), view.getLocalBounds());
    EXPECT_FALSE(repainted.intersects(juce::Rectangle<int>(203, 0, 348, 209)));
    EXPECT_TRUE(repainted.containsRectangle({0, 0, 203, 209}));
    EXPECT_TRUE(repainted.containsRectangle({551, 0, 197, 209}));

    paintBars();
    EXPECT_EQ(input.read(0), 0.25f);

    // Uncovered, it repaints whole again.
    recorder->clear();
    view.setCoveredArea({});
    view.setBuffers(&input, &compressed, &output, 1.0f);
    EXPECT_EQ(recorder->wholeRepaints, 1);
    EXPECT_TRUE(recorder->areas.empty());
}
