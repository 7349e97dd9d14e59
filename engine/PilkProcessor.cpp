#include "PilkProcessor.h"

#include "DenormalGuard.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float attackSeconds = 0.0182066448f;
constexpr float releaseSeconds = 0.120163858f;
constexpr float lookaheadSeconds = 0.02f;
constexpr float sidechainHighPassHz = 34.4f;
constexpr float kneeDb = 8.4f;
constexpr float limiterKneeDb = 3.0f;
constexpr double pi = 3.141592653589793;

// What no audio signal holds is taken as silence: a NaN, an infinity, or a magnitude beyond
// 2^64, 385 dB above full scale. A NaN or infinity would enter the splitters and the
// compressor state and never leave. Below the bound no gain of the path can reach the end of
// the float range (the input and tone gains, the drive and the sidechain filter multiply it by
// less than 10^4), so a huge sample cannot overflow into such a state either.
constexpr float largestInput = 18446744073709551616.0f; // 2^64

inline float audioOrSilence(float x)
{
    return std::fabs(x) <= largestInput ? x : 0.0f; // false for a NaN
}

// The three-position switches, read with strict tests; the upper one in double precision, so
// the float nearest 0.66 (just above it) already counts as the third position.
inline float switchFactor(float position, float low, float high)
{
    const double p = position;
    return p < 0.33 ? low : (p > 0.66 ? high : 1.0f);
}
} // namespace

float PilkProcessor::attackFactor(float attack)
{
    return switchFactor(attack, 0.3f, 2.4f);
}

float PilkProcessor::releaseFactor(float release)
{
    return switchFactor(release, 0.3f, 2.4f);
}

float PilkProcessor::ratioFactor(float ratio)
{
    return switchFactor(ratio, 0.2f, 3.0f);
}

int PilkProcessor::lookaheadDelay(float rate)
{
    return static_cast<int>(rate * 0.01f);
}

bool PilkProcessor::servesSampleRate(float rate)
{
    return rate >= 44100.0f && rate * 0.01f < static_cast<float>(DelayLine::capacity / 2);
}

int PilkProcessor::latency() const
{
    // Read from the dry line itself, so the figure is the delay it really applies.
    const int dryDelay = lookahead >= 0.5f ? dryDelayLeft.getEffectiveDelay() : 0;
    return BandSplitter::rebuildDelay + dryDelay;
}

PilkProcessor::PilkProcessor(float rate) : sampleRate(rate)
{
    makeUpGain.restOn(0.0f);

    dryDelayLeft.clearAndSetDelay(lookaheadDelay(rate));
    dryDelayRight.clearAndSetDelay(lookaheadDelay(rate));

    inputGain.restOn(0.35f);
    outputGain.restOn(1.0f);
    inverseThreshold.restOn(1.0f);
    mix.restOn(1.0f);
    eqLowGain.restOn(0.8f);
    eqMidGain.restOn(0.8f);
    eqHighGain.restOn(0.8f);

    splitterLeft.reset(static_cast<int>(rate));
    splitterRight.reset(static_cast<int>(rate));

    lookahead = 1.0f;
    configureCompressors();
    selectCompressorSet();
}

void PilkProcessor::configureCompressors()
{
    const int sr = static_cast<int>(sampleRate);
    const float attackTime = attackSeconds * attackFactor(attack);
    const float releaseTime = releaseSeconds * releaseFactor(release);
    // Placeholders: updateBandSettings() replaces both before the first sample.
    const float ratioAtConfigure = 0.73f * 19.0f + 1.0f;
    const float thresholdAtConfigure = 0.59f * 48.0f - 48.0f;

    lookaheadCompressor.configure(sr, lookaheadSeconds, lookaheadSeconds, sidechainHighPassHz,
                                  ratioAtConfigure, thresholdAtConfigure, kneeDb, attackTime, releaseTime,
                                  limiterKneeDb);
    directCompressor.configure(sr, 0.0f, 0.0f, sidechainHighPassHz, ratioAtConfigure, thresholdAtConfigure,
                               kneeDb, attackTime, releaseTime, limiterKneeDb);
    evenOutSignalDelay(lookaheadCompressor);
}

// The compressor is stepped twice per sample, first on the low band and then on the
// recombined signal, so its signal lines hold the two kinds of entry in alternation. With an
// odd delay the second step would read a low-band entry; one entry less puts it back on the
// recombined signal (D1 - 1) / 2 samples late. Where one hundredth of the rate has a fraction
// of one half or more, D1 = ceil(rate * 0.02) is even but lies a whole sample beyond the dry
// path's delay, so the signal delay never exceeds twice that: the processed and the dry path
// then arrive together, at the latency the plug-in reports, at every rate. At the common rates
// D1 is exactly twice the dry delay and nothing changes.
void PilkProcessor::evenOutSignalDelay(BandCompressor& compressor)
{
    const int signalDelay = std::min(compressor.delaySamples & ~1, 2 * lookaheadDelay(sampleRate));
    compressor.lineLeft.setDelay(signalDelay);
    compressor.lineRight.setDelay(signalDelay);
}

void PilkProcessor::setThreshold(float x)
{
    inverseThreshold.setTarget(1.0f - x);
    updateBandSettings();
}

void PilkProcessor::setLookahead(float x)
{
    // Only switching Lookahead on or off clears the dry lines, so that a line switched back on
    // does not replay what it held when it was switched off. Hosts move a continuous
    // parameter's automation in small steps, nearly every block; clearing on each of them
    // would put a hole of silence into the dry signal every time.
    const bool wasOn = lookahead >= 0.5f;
    const bool on = x >= 0.5f; // a NaN counts as off, as everywhere Lookahead is read
    if (on != wasOn)
    {
        dryDelayLeft.clear();
        dryDelayRight.clear();
    }
    lookahead = x;
    selectCompressorSet();
}

void PilkProcessor::setMaximize(float x)
{
    maximize = x;
    const bool on = x >= 0.5f;
    lookaheadCompressor.detector.setAutoMakeUp(on);
    directCompressor.detector.setAutoMakeUp(on);
}

void PilkProcessor::selectCompressorSet()
{
    activeCompressor = lookahead >= 0.5f ? &lookaheadCompressor : &directCompressor;
    updateBandSettings();
}

void PilkProcessor::writeBandSettings()
{
    const float c = 1.0f - inverseThreshold.current;
    settingsWrittenTo = activeCompressor;
    settingsThreshold = c;
    settingsRatio = ratio;

    const float b = ratioFactor(ratio);
    const float thresholdDb = ((c * 0.86f - 0.17f) + 0.17f) * 48.0f - 48.0f;
    const float compressorRatio = ((0.82f - c * 0.68f) * b) * 19.0f + 1.0f;

    CompressorDetector& detector = activeCompressor->detector;
    detector.setRatio(compressorRatio);
    detector.setThresholdDb(thresholdDb);
}

bool PilkProcessor::setSampleRate(float sr)
{
    if (!(std::fabs(sr - sampleRate) > 1.0f))
        return false;

    sampleRate = sr;
    inputMeter.reset();
    outputMeter.reset();
    splitterLeft.reset(static_cast<int>(sr));
    splitterRight.reset(static_cast<int>(sr));
    lookaheadCompressor.setSampleRate(static_cast<int>(sr));
    directCompressor.setSampleRate(static_cast<int>(sr));
    evenOutSignalDelay(lookaheadCompressor);
    dryDelayLeft.setDelay(lookaheadDelay(sr));
    dryDelayRight.setDelay(lookaheadDelay(sr));
    return true;
}

void PilkProcessor::resetRamps()
{
    eqLowGain.jumpToTarget();
    eqMidGain.jumpToTarget();
    eqHighGain.jumpToTarget();
    inputGain.jumpToTarget();
    outputGain.jumpToTarget();
    inverseThreshold.jumpToTarget();
    makeUpGain.jumpToTarget();
    mix.jumpToTarget();
}

void PilkProcessor::process(const float* inL, const float* inR, float* outL, float* outR, int n)
{
    const DenormalGuard noDenormals;

    const float bypassFactor = bypass ? 0.0f : 1.0f;
    activeCompressor->setAttackTime(attackSeconds * attackFactor(attack));
    activeCompressor->setReleaseTime(releaseSeconds * releaseFactor(release));

    const bool stereo = inR != nullptr;
    const bool lookaheadOn = lookahead >= 0.5f;
    const bool maximizeOn = maximize >= 0.5f;
    const bool clipOn = !(brickwall == 0.0f); // a NaN counts as on
    const bool withLookahead = activeCompressor == &lookaheadCompressor;
    // Never the case after construction; a disabled compressor is not stepped at all.
    const bool compressorRuns = activeCompressor->disabled == 0;
    float ceilingGain = std::numeric_limits<float>::quiet_NaN(); // never sameBits with a ramp value
    float directCeiling = 1.0f;
    const double mid09 = 0.9f;
    const double high12 = 1.2f;

    for (int i = 0; i < n; ++i)
    {
        const float gOut = outputGain.nextValue();
        const float gIn = inputGain.nextValue();
        const float el = eqLowGain.nextValue();
        const float em = eqMidGain.nextValue();
        const float eh = eqHighGain.nextValue();
        const float invThreshold = inverseThreshold.nextValue();
        const float manualMakeUp = makeUpGain.nextValue();
        const float x = mix.nextValue() * bypassFactor;

        updateBandSettings();

        // Without lookahead the limiter cannot catch every peak, so the clip follows the
        // output gain down.
        if (!withLookahead && !sameBits(gOut, ceilingGain))
        {
            ceilingGain = gOut;
            directCeiling = std::sin(static_cast<float>(static_cast<double>(gOut) * pi * 0.5));
        }
        const float ceiling = withLookahead ? 1.0f : directCeiling;

        const float xL = audioOrSilence(inL[i]);
        const float xR = stereo ? audioOrSilence(inR[i]) : 0.0f;

        BandSplitter::Bands left = splitterLeft.split(xL);
        BandSplitter::Bands right = splitterRight.split(xR);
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
        inputHistory.write(historyIndex, inputEntry);
        inputMeter.feed(aL, aR);

        if (lookaheadOn)
        {
            dryL = dryDelayLeft.processOne(dryL);
            dryR = dryDelayRight.processOne(dryR);
        }

        // The first step only moves the compressor's lines and detector on; its results are
        // not used.
        if (compressorRuns)
        {
            const float lowL = static_cast<float>(left.low);
            const float lowR = static_cast<float>(right.low);
            activeCompressor->advanceSample(lowL, lowR, lowL, lowR);
        }

        const double dEl = el, dEm = em, dEh = eh;
        float sumL =
            static_cast<float>((left.low * dEl + (left.mid * mid09) * dEm) + (left.high * high12) * dEh);
        float sumR =
            static_cast<float>((right.low * dEl + (right.mid * mid09) * dEm) + (right.high * high12) * dEh);

        float y = invThreshold > 0.6f ? invThreshold - 0.6f : 0.0f;
        if (!maximizeOn)
            y = 0.0f;
        const float drive = y * 4.0f + 1.0f;
        sumL = sumL * drive;
        sumR = sumR * drive;

        float wL = sumL;
        float wR = sumR;
        if (compressorRuns)
            activeCompressor->processSample(wL, wR, sumL, sumR);

        float compressedEntry = wL + wR;
        if (stereo)
            compressedEntry = compressedEntry * 0.707f;
        if (maximizeOn)
            compressedEntry = compressedEntry / activeCompressor->detector.makeUpDb;
        compressedHistory.write(historyIndex, compressedEntry);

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
        if (stereo)
            outputEntry = static_cast<float>(static_cast<double>(outputEntry) * 0.707);
        outputHistory.write(historyIndex, outputEntry);
        historyIndex = (historyIndex + 1) & (DisplayHistory::size - 1);

        const float yL = (1.0f - x) * dryL + wL * x;
        const float yR = (1.0f - x) * dryR + wR * x;
        outputMeter.feed(yL, yR);

        outL[i] = yL;
        if (outR != nullptr)
            outR[i] = yR;
    }

    recoverFromNonFiniteState();

    inputMeter.endBlock();
    outputMeter.endBlock();
    newData.store(true, std::memory_order_release);
}

// The splitters, the ramps and the compressors' detectors feed each value back into the next:
// a NaN or infinity there would stay for good, through every later block, a rate change and a
// state reload. What the host sends cannot put one there; should one get there all the same,
// the part that holds it starts afresh, and the delay lines that took values from it during
// the block are cleared, so the next block comes out clean. Checked once per block.
void PilkProcessor::recoverFromNonFiniteState()
{
    bool cleared = false;
    for (BandSplitter* splitter : {&splitterLeft, &splitterRight})
        if (!splitter->hasFiniteState())
        {
            splitter->reset(static_cast<int>(sampleRate));
            cleared = true;
        }
    for (LinearRamp* ramp :
         {&eqLowGain, &eqMidGain, &eqHighGain, &inputGain, &outputGain, &inverseThreshold, &makeUpGain, &mix})
        if (!std::isfinite(ramp->current) || !std::isfinite(ramp->step))
        {
            ramp->jumpToTarget();
            cleared = true;
        }
    for (BandCompressor* compressor : {&lookaheadCompressor, &directCompressor})
        if (!compressor->detector.hasFiniteState())
        {
            compressor->detector.clearState();
            cleared = true;
        }
    if (!cleared)
        return;

    for (BandCompressor* compressor : {&lookaheadCompressor, &directCompressor})
    {
        compressor->detectorLine.clear();
        compressor->lineLeft.clear();
        compressor->lineRight.clear();
    }
    dryDelayLeft.clear();
    dryDelayRight.clear();
}

void PilkProcessor::processDelayOnly(const float* inL, const float* inR, float* outL, float* outR, int n)
{
    const bool lookaheadOn = lookahead >= 0.5f;
    for (int i = 0; i < n; ++i)
    {
        // The splitters' rebuild delay too, so that the host's bypass delays exactly as the
        // full path does. Going through the splitters' own record of the last inputs keeps the
        // dry signal seamless when the host switches between the paths; as in the full path,
        // only what is taken as audio enters that record.
        float xL = static_cast<float>(splitterLeft.delayOnly(audioOrSilence(inL[i])));
        float xR =
            static_cast<float>(splitterRight.delayOnly(inR != nullptr ? audioOrSilence(inR[i]) : 0.0f));
        if (lookaheadOn)
        {
            xL = dryDelayLeft.processOne(xL);
            xR = dryDelayRight.processOne(xR);
        }
        outL[i] = xL;
        if (outR != nullptr)
            outR[i] = xR;
    }
}

Float4 PilkProcessor::readMeters()
{
    if (!newData.exchange(false, std::memory_order_acq_rel))
        return Float4(-100.0f);

    const Float4 in = float4Decibels(inputMeter.takeSnapshot());
    const Float4 out = float4Decibels(outputMeter.takeSnapshot());
    return Float4(in[0], in[1], out[0], out[1]);
}
