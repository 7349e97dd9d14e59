#include "BandSplitter.h"

#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double lowCornerHz = 1698.0;
constexpr double highCornerHz = 3510.0;
} // namespace

void BandSplitter::reset(int sampleRate)
{
    *this = BandSplitter();
    const double sr = static_cast<double>(sampleRate);
    coefLow = std::sin(lowCornerHz / sr * pi) * 2.0;
    coefHigh = std::sin(highCornerHz / sr * pi) * 2.0;
}

void BandSplitter::splitPair(BandSplitter& left, BandSplitter& right, const float* xL, const float* xR,
                             PairedBands* bands, float* dryL, float* dryR, int n)
{
    constexpr double epsilon = 2.3283064370807974e-10;
    constexpr int maxRun = 64;
    const ChannelPair e = {epsilon, epsilon};
    const ChannelPair cLow = {left.coefLow, right.coefLow};
    const ChannelPair cHigh = {left.coefHigh, right.coefHigh};

    for (int start = 0; start < n; start += maxRun)
    {
        const int m = n - start < maxRun ? n - start : maxRun;

        // The inputs, three from before the run first: x3 of sample i is input[i].
        ChannelPair input[maxRun + 3];
        input[0] = ChannelPair{left.pastInput3, right.pastInput3};
        input[1] = ChannelPair{left.pastInput2, right.pastInput2};
        input[2] = ChannelPair{left.pastInput1, right.pastInput1};
        for (int i = 0; i < m; ++i)
            input[i + 3] = ChannelPair{xL[start + i], xR[start + i]};

        ChannelPair l1 = {left.lowStage1, right.lowStage1}, l2 = {left.lowStage2, right.lowStage2};
        ChannelPair l3 = {left.lowStage3, right.lowStage3}, l4 = {left.lowStage4, right.lowStage4};
        ChannelPair h1 = {left.highStage1, right.highStage1}, h2 = {left.highStage2, right.highStage2};
        ChannelPair h3 = {left.highStage3, right.highStage3}, h4 = {left.highStage4, right.highStage4};
        for (int i = 0; i < m; ++i)
        {
            const ChannelPair x = input[i + 3];
            l1 = ((x - l1) * cLow + e) + l1;
            l2 = (l1 - l2) * cLow + l2;
            l3 = (l2 - l3) * cLow + l3;
            l4 = (l3 - l4) * cLow + l4;
            h1 = ((x - h1) * cHigh + e) + h1;
            h2 = (h1 - h2) * cHigh + h2;
            h3 = (h2 - h3) * cHigh + h3;
            h4 = (h3 - h4) * cHigh + h4;

            PairedBands& b = bands[start + i];
            b.high = input[i] - h4;
            b.mid = input[i] - (b.high + l4);
            b.low = l4;
            const ChannelPair dry = (b.mid + b.low) + b.high;
            dryL[start + i] = static_cast<float>(dry[0]);
            dryR[start + i] = static_cast<float>(dry[1]);
        }

        left.lowStage1 = l1[0], left.lowStage2 = l2[0], left.lowStage3 = l3[0], left.lowStage4 = l4[0];
        right.lowStage1 = l1[1], right.lowStage2 = l2[1], right.lowStage3 = l3[1], right.lowStage4 = l4[1];
        left.highStage1 = h1[0], left.highStage2 = h2[0], left.highStage3 = h3[0], left.highStage4 = h4[0];
        right.highStage1 = h1[1], right.highStage2 = h2[1], right.highStage3 = h3[1],
        right.highStage4 = h4[1];
        left.pastInput3 = input[m][0], left.pastInput2 = input[m + 1][0], left.pastInput1 = input[m + 2][0];
        right.pastInput3 = input[m][1], right.pastInput2 = input[m + 1][1],
        right.pastInput1 = input[m + 2][1];
    }
}
