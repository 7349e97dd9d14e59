#pragma once

#include <cmath>

// Two channels side by side, the left in lane 0 and the right in lane 1: each operation works
// on the two lanes apart and rounds in each exactly as on a single double.
typedef double ChannelPair __attribute__((vector_size(16)));

// One sample through a chain of four one-pole low-passes with coefficient c, the first stage
// with the offset e added: on a double, or on lanes of doubles, each of which rounds exactly
// as a double does. The splitter's low and high chains are such chains.
template <typename T>
inline __attribute__((always_inline)) void stepChain(const T& x, T& s1, T& s2, T& s3, T& s4, const T& c,
                                                     const T& e)
{
    s1 = ((x - s1) * c + e) + s1;
    s2 = (s1 - s2) * c + s2;
    s3 = (s2 - s3) * c + s3;
    s4 = (s3 - s4) * c + s4;
}

// Splits one channel into low, mid and high bands, in double precision, so that the three
// add up to the input of three samples before.
struct BandSplitter
{
    // How many samples late the bands add up to the input.
    static constexpr int rebuildDelay = 3;

    struct Bands
    {
        double low;
        double mid;
        double high;
    };

    double coefLow = 0.0;
    double lowStage1 = 0.0, lowStage2 = 0.0, lowStage3 = 0.0, lowStage4 = 0.0;
    double coefHigh = 0.0;
    double highStage1 = 0.0, highStage2 = 0.0, highStage3 = 0.0, highStage4 = 0.0;
    double pastInput1 = 0.0, pastInput2 = 0.0, pastInput3 = 0.0;

    // The bands of both channels at one sample.
    struct PairedBands
    {
        ChannelPair low;
        ChannelPair mid;
        ChannelPair high;
    };

    void reset(int sampleRate);

    // False once a NaN or infinity has got into the stages or the past inputs.
    bool hasFiniteState() const
    {
        // The values stay within a few times the largest input the engine takes, far from the
        // end of the double range: their sum is finite exactly when each of them is.
        return std::isfinite(lowStage1 + lowStage2 + lowStage3 + lowStage4 + highStage1 + highStage2 +
                             highStage3 + highStage4 + pastInput1 + pastInput2 + pastInput3);
    }

    // Takes x through the rebuild delay alone and returns the input of three samples before;
    // the filter chains rest. A path that skips the split keeps the split's delay this way,
    // and the split, when it runs again, rebuilds from the inputs that really came last.
    double delayOnly(double x)
    {
        const double x3 = pastInput3;
        pastInput3 = pastInput2;
        pastInput2 = pastInput1;
        pastInput1 = x;
        return x3;
    }

    // n samples through the left and the right splitter at once: bands[i] as split() gives them
    // for xL[i] and xR[i], dryL[i] and dryR[i] the rebuilt inputs (float)((mid + low) + high).
    // Where the processor has AVX, both chains of both channels run in four lanes at once,
    // otherwise each chain in a pair of lanes; the results are the same bits.
    static void splitPair(BandSplitter& left, BandSplitter& right, const float* xL, const float* xR,
                          PairedBands* bands, float* dryL, float* dryR, int n);

    // The two forms splitPair chooses between, for the tests; the wide one needs AVX.
    static bool hasWideLanes();
    static void splitPairNarrow(BandSplitter& left, BandSplitter& right, const float* xL, const float* xR,
                                PairedBands* bands, float* dryL, float* dryR, int n);
    static void splitPairWideForTests(BandSplitter& left, BandSplitter& right, const float* xL,
                                      const float* xR, PairedBands* bands, float* dryL, float* dryR, int n);

    Bands split(double x)
    {
        // A tiny offset in the first stage of each chain keeps silence from decaying into
        // denormals; it cancels in the sum of the bands.
        constexpr double epsilon = 2.3283064370807974e-10; // 2^-32 + 2^-64

        const double x3 = pastInput3;
        pastInput3 = pastInput2;
        pastInput2 = pastInput1;
        pastInput1 = x;

        stepChain(x, lowStage1, lowStage2, lowStage3, lowStage4, coefLow, epsilon);
        stepChain(x, highStage1, highStage2, highStage3, highStage4, coefHigh, epsilon);

        Bands b;
        b.high = x3 - highStage4;
        b.mid = x3 - (b.high + lowStage4);
        b.low = lowStage4;
        return b;
    }
};
