/*
 * Processes one block on the caller's engine, moving that engine's own ramps, filters, delay
 * lines, compressor, meters and histories, so a comparison with process() needs a second engine in
 * the same state. Each sample steps the ramps, derives the compressor settings, splits the input
 * into bands and passes first the low band and then the weighted sum through the same compressor;
 * make-up, output gain, clip and the mix with the dry signal follow. The order of operations and
 * the places where double narrows to float decide the last bits of the result.
 */
#pragma once

#include "DenormalGuard.h"
#include "PilkProcessor.h"

#include <cmath>
#include <limits>

// The full signal path in its plain form: every step for one sample before the next sample
// starts, built from the engine's per-sample parts. The engine's own process() runs the same
// steps stage by stage over short runs of samples; the tests hold the two against each other
// bit for bit, outputs, meters, histories and state alike.
namespace enginetest
{
// A null inR means mono and runs the right channel on silence; outR may be null too. Both inputs
// of a sample are read before its outputs are written, so a block can be processed in place.
inline void processPlain(PilkProcessor& e, const float* inL, const float* inR, float* outL, float* outR,
                         int n)
{
    constexpr float attackSeconds = 0.0182066448f;
    constexpr float releaseSeconds = 0.120163858f;
    constexpr double pi = 3.141592653589793;
    const DenormalGuard noDenormals;

    // Bypass only forces the mix to zero, so it acts at once while the wet path, meters and
    // histories keep running.
    const float bypassFactor = e.bypass ? 0.0f : 1.0f;
    e.activeCompressor->setAttackTime(attackSeconds * PilkProcessor::attackFactor(e.attack));
    e.activeCompressor->setReleaseTime(releaseSeconds * PilkProcessor::releaseFactor(e.release));

    const bool stereo = inR != nullptr;
    const bool lookaheadOn = e.lookahead >= 0.5f;
    const bool maximizeOn = e.maximize >= 0.5f;
    const bool clipOn = !(e.brickwall == 0.0f);
    const bool withLookahead = e.activeCompressor == &e.lookaheadCompressor;
    const bool compressorRuns = e.activeCompressor->disabled == 0;
    // These are float constants widened to double; 0.9f is not the double 0.9, so a double literal
    // would change the result's bits.
    const double mid09 = 0.9f;
    const double high12 = 1.2f;

    for (int i = 0; i < n; ++i)
    {
        // Every ramp steps once per sample, even when its value goes unused, as the manual make-up
        // does under Maximize; otherwise its countdown would fall behind.
        const float gOut = e.outputGain.nextValue();
        const float gIn = e.inputGain.nextValue();
        const float el = e.eqLowGain.nextValue();
        const float em = e.eqMidGain.nextValue();
        const float eh = e.eqHighGain.nextValue();
        const float invThreshold = e.inverseThreshold.nextValue();
        const float manualMakeUp = e.makeUpGain.nextValue();
        const float x = e.mix.nextValue() * bypassFactor;

        // Must follow the step of inverseThreshold, whose current value it reads.
        e.updateBandSettings();

        const float ceiling =
            withLookahead ? 1.0f : std::sin(static_cast<float>(static_cast<double>(gOut) * pi * 0.5));

        // What no audio signal holds (NaN, infinity, beyond 2^64) is taken as silence.
        const float largestInput = 18446744073709551616.0f;
        // A comparison with NaN is false, so NaN falls through to 0 as well.
        const float xL = std::fabs(inL[i]) <= largestInput ? inL[i] : 0.0f;
        const float xR = stereo ? (std::fabs(inR[i]) <= largestInput ? inR[i] : 0.0f) : 0.0f;

        BandSplitter::Bands left = e.splitterLeft.split(xL);
        BandSplitter::Bands right = e.splitterRight.split(xR);
        // Summed before any gain is applied, so the dry signal is free of input gain and EQ.
        float dryL = static_cast<float>((left.mid + left.low) + left.high);
        float dryR = static_cast<float>((right.mid + right.low) + right.high);

        const double gainIn = gIn;
        left.low *= gainIn;
        left.mid *= gainIn;
        left.high *= gainIn;
        right.low *= gainIn;
        right.mid *= gainIn;
        right.high *= gainIn;

        const float aL = dryL * gIn;
        const float aR = dryR * gIn;
        float inputEntry = aL + aR;
        if (stereo)
            inputEntry = inputEntry * 0.707f;
        e.inputHistory.write(e.historyIndex, inputEntry);
        e.inputMeter.feed(aL, aR);

        if (lookaheadOn)
        {
            dryL = e.dryDelayLeft.processOne(dryL);
            dryR = e.dryDelayRight.processOne(dryR);
        }

        if (compressorRuns)
        {
            float lowL = static_cast<float>(left.low);
            float lowR = static_cast<float>(right.low);
            // The result is not put back into the bands; the call matters for moving the shared
            // detector and delay line on by one step.
            e.activeCompressor->processSample(lowL, lowR, lowL, lowR);
        }

        const double dEl = el, dEm = em, dEh = eh;
        float sumL =
            static_cast<float>((left.low * dEl + (left.mid * mid09) * dEm) + (left.high * high12) * dEh);
        float sumR =
            static_cast<float>((right.low * dEl + (right.mid * mid09) * dEm) + (right.high * high12) * dEh);

        // Threshold 0 gives an inverse of 1, so y = 0.4, the drive is 2.6 and the Maximize make-up
        // below is 1.8. From Threshold 0.4 upwards y is 0 and both are 1.
        float y = invThreshold > 0.6f ? invThreshold - 0.6f : 0.0f;
        if (!maximizeOn)
            y = 0.0f;
        const float drive = y * 4.0f + 1.0f;
        sumL = sumL * drive;
        sumR = sumR * drive;

        float wL = sumL;
        float wR = sumR;
        if (compressorRuns)
            e.activeCompressor->processSample(wL, wR, sumL, sumR);

        float compressedEntry = wL + wR;
        if (stereo)
            compressedEntry = compressedEntry * 0.707f;
        if (maximizeOn)
            compressedEntry = compressedEntry / e.activeCompressor->detector.makeUpDb;
        e.compressedHistory.write(e.historyIndex, compressedEntry);

        const float makeUp = maximizeOn ? (y + y + 1.0f) : (manualMakeUp * 10.0f + 1.0f);
        wL = wL * makeUp;
        wR = wR * makeUp;

        wL = wL * gOut;
        wR = wR * gOut;

        if (clipOn)
        {
            if (wL > ceiling)
                wL = ceiling;
            if (wL < -ceiling)
                wL = -ceiling;
            if (wR > ceiling)
                wR = ceiling;
            if (wR < -ceiling)
                wR = -ceiling;
        }

        float outputEntry = wL + wR;
        // Unlike the two entries above, this one is scaled in double, which can round differently.
        if (stereo)
            outputEntry = static_cast<float>(static_cast<double>(outputEntry) * 0.707);
        e.outputHistory.write(e.historyIndex, outputEntry);
        // All three histories share this index, so it advances only after the last write. The mask
        // needs a power-of-two size: with 512 entries, 511 wraps to 0.
        e.historyIndex = (e.historyIndex + 1) & (DisplayHistory::size - 1);

        const float yL = (1.0f - x) * dryL + wL * x;
        const float yR = (1.0f - x) * dryR + wR * x;
        e.outputMeter.feed(yL, yR);

        outL[i] = yL;
        if (outR != nullptr)
            outR[i] = yR;
    }

    // The end of the block as process() does it (a state that went non-finite starts afresh,
    // the meters hand over): through a call with no samples.
    e.process(nullptr, nullptr, nullptr, nullptr, 0);
}
} // namespace enginetest
