#include "PilkProcessor.h"

#include "DenormalGuard.h"
#include "WideLanes.h"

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
// odd delaySamples the second step would read a low-band entry; one entry less puts it back on
// the recombined signal (delaySamples - 1) / 2 samples late. Where one hundredth of the rate
// has a fraction of one half or more, delaySamples = ceil(rate * 0.02) is even but lies a
// whole sample beyond the dry path's delay, so the signal delay never exceeds twice that: the
// processed and the dry path then arrive together, at the latency the plug-in reports, at
// every rate. At the common rates delaySamples is exactly twice the dry delay and nothing
// changes.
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

void PilkProcessor::bandSettings(float c, float ratioSwitch, float& thresholdDb, float& compressorRatio)
{
    const float b = ratioFactor(ratioSwitch);
    thresholdDb = ((c * 0.86f - 0.17f) + 0.17f) * 48.0f - 48.0f;
    compressorRatio = ((0.82f - c * 0.68f) * b) * 19.0f + 1.0f;
}

void PilkProcessor::writeBandSettings()
{
    const float c = 1.0f - inverseThreshold.current;
    settingsWrittenTo = activeCompressor;
    settingsThreshold = c;
    settingsRatio = ratio;

    float thresholdDb, compressorRatio;
    bandSettings(c, ratio, thresholdDb, compressorRatio);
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

// The signal path runs stage by stage over runs of up to Run::size samples. Within a stage
// each sample goes through the same operations in the same order as in a sample-by-sample
// loop, and each stage's state (a splitter, a ramp, a delay line, the compressor) sees its
// samples in the same order; only the interleaving between stages differs, which no result
// depends on. Input and output may be the same buffers: a run's inputs are all read before
// any of its outputs is written.
void PilkProcessor::process(const float* inL, const float* inR, float* outL, float* outR, int n)
{
    const DenormalGuard noDenormals;

    block.bypassFactor = bypass ? 0.0f : 1.0f;
    activeCompressor->setAttackTime(attackSeconds * attackFactor(attack));
    activeCompressor->setReleaseTime(releaseSeconds * releaseFactor(release));
    block.stereo = inR != nullptr;
    block.lookaheadOn = lookahead >= 0.5f;
    block.maximizeOn = maximize >= 0.5f;
    block.clipOn = !(brickwall == 0.0f); // a NaN counts as on
    block.withLookahead = activeCompressor == &lookaheadCompressor;
    // Never the case after construction; a disabled compressor is not stepped at all.
    block.compressorRuns = activeCompressor->disabled == 0;

    for (int start = 0; start < n; start += Run::size)
    {
        const int m = std::min(Run::size, n - start);
        processRun(inL + start, inR != nullptr ? inR + start : nullptr, outL + start,
                   outR != nullptr ? outR + start : nullptr, m);
    }

    recoverFromNonFiniteState();

    inputMeter.endBlock();
    outputMeter.endBlock();
    newData.store(true, std::memory_order_release);
}

void PilkProcessor::processRun(const float* inL, const float* inR, float* outL, float* outR, int n)
{
    readRamps(n);                // ramps: each one's value per sample
    readInputs(inL, inR, n);     // inputs, what no audio signal holds taken as silence
    split(n);                    // split: three bands per channel, the input rebuilt 3 samples late
    delayDry(n);                 // dry path: the rebuilt input, delayed while Lookahead is on
    tone(n);                     // tone: input gain and the weighted sum of the bands
    driveForMaximize(n);         // drive: Maximize pushes the recombined signal into the compressor
    compress(n);                 // compressor steps: the low band, then the recombined signal
    makeUpAndOutputGain(n);      // make-up (Maximize's or the manual one), then the output gain
    clip(n);                     // output and clip: Brickwall
    mixDryAndWet(n);             // mix: dry and processed signal
    meterAndRecord(n);           // meters and histories
    writeOutputs(outL, outR, n); // outputs: after every input of the run was read
}

bool PilkProcessor::Run::RampValues::take(LinearRamp& ramp, int n)
{
    if (ramp.countdown <= 0 && sameBits(ramp.target, heldTarget) && heldCount >= n)
        return true;
    const bool resting = ramp.fill(values, n);
    heldTarget = ramp.target;
    heldCount = resting ? n : 0;
    return resting;
}

PILK_WIDE_LANES void PilkProcessor::readRamps(int n)
{
    Run& r = run;
    r.outputGain.take(outputGain, n);
    const bool inputRests = r.inputGain.take(inputGain, n);
    const bool lowRests = r.eqLow.take(eqLowGain, n);
    const bool midRests = r.eqMid.take(eqMidGain, n);
    const bool highRests = r.eqHigh.take(eqHighGain, n);
    r.toneGainsRest = inputRests && lowRests && midRests && highRests;

    // The threshold law reads the accumulated value, which stops where the ramp ends.
    const int counting = inverseThreshold.countdown;
    r.thresholdRests = r.inverseThreshold.take(inverseThreshold, n);
    if (!r.thresholdRests)
        for (int i = 0; i < n; ++i)
            r.thresholdCurrent[i] = i < counting ? r.inverseThreshold[i] : inverseThreshold.current;

    r.makeUpGain.take(makeUpGain, n);
    r.mix.take(mix, n);
    r.wetShare = r.mix.values;
    if (block.bypassFactor != 1.0f)
    {
        for (int i = 0; i < n; ++i)
            r.bypassedMix[i] = r.mix[i] * block.bypassFactor;
        r.wetShare = r.bypassedMix;
    }
}

PILK_WIDE_LANES void PilkProcessor::readInputs(const float* inL, const float* inR, int n)
{
    for (int i = 0; i < n; ++i)
        run.inL[i] = audioOrSilence(inL[i]);
    if (inR != nullptr)
        for (int i = 0; i < n; ++i)
            run.inR[i] = audioOrSilence(inR[i]);
    else
        std::fill(run.inR, run.inR + n, 0.0f);
}

void PilkProcessor::split(int n)
{
    BandSplitter::splitPair(splitterLeft, splitterRight, run.inL, run.inR, run.bands, run.dryL, run.dryR, n);
}

void PilkProcessor::delayDry(int n)
{
    if (block.lookaheadOn)
    {
        dryDelayLeft.processBlock(run.dryL, run.delayedL, n);
        dryDelayRight.processBlock(run.dryR, run.delayedR, n);
    }
    else
    {
        std::copy_n(run.dryL, n, run.delayedL);
        std::copy_n(run.dryR, n, run.delayedR);
    }
}

PILK_WIDE_LANES void PilkProcessor::tone(int n)
{
    if (run.toneGainsRest)
        toneWith<true>(n);
    else
        toneWith<false>(n);
}

// The bands times the input gain, in double precision; the low band alone is the first
// compressor step's pair, the weighted sum the recombined signal. Resting gains are taken once.
template <bool gainsRest>
inline void PilkProcessor::toneWith(int n)
{
    Run& r = run;
    const ChannelPair mid09 = {0.9f, 0.9f};
    const ChannelPair high12 = {1.2f, 1.2f};
    const auto pairOf = [](float v) { return ChannelPair{v, v}; };
    ChannelPair gIn = pairOf(r.inputGain[0]), el = pairOf(r.eqLow[0]);
    ChannelPair em = pairOf(r.eqMid[0]), eh = pairOf(r.eqHigh[0]);
    for (int i = 0; i < n; ++i)
    {
        if constexpr (!gainsRest)
        {
            gIn = pairOf(r.inputGain[i]);
            el = pairOf(r.eqLow[i]);
            em = pairOf(r.eqMid[i]);
            eh = pairOf(r.eqHigh[i]);
        }
        const ChannelPair low = r.bands[i].low * gIn;
        const ChannelPair mid = r.bands[i].mid * gIn;
        const ChannelPair high = r.bands[i].high * gIn;
        r.lowL[i] = static_cast<float>(low[0]);
        r.lowR[i] = static_cast<float>(low[1]);
        const ChannelPair sum = (low * el + (mid * mid09) * em) + (high * high12) * eh;
        r.sumL[i] = static_cast<float>(sum[0]);
        r.sumR[i] = static_cast<float>(sum[1]);
    }
}

PILK_WIDE_LANES void PilkProcessor::driveForMaximize(int n)
{
    Run& r = run;
    if (!block.maximizeOn)
    {
        std::fill(r.drive, r.drive + n, 0.0f);
        return; // a drive of exactly 1
    }
    for (int i = 0; i < n; ++i)
    {
        const float t = r.inverseThreshold[i];
        const float above = t - 0.6f; // taken either way, so the choice needs no branch
        const float y = t > 0.6f ? above : 0.0f;
        r.drive[i] = y;
        const float drive = y * 4.0f + 1.0f;
        r.sumL[i] = r.sumL[i] * drive;
        r.sumR[i] = r.sumR[i] * drive;
    }
}

void PilkProcessor::compress(int n)
{
    Run& r = run;
    const float* ratios = nullptr;
    const float* thresholds = nullptr;
    if (r.thresholdRests)
        updateBandSettings();
    else
    {
        // The law at every sample, as the ramp moves it.
        for (int i = 0; i < n; ++i)
            bandSettings(1.0f - r.thresholdCurrent[i], ratio, r.thresholds[i], r.ratios[i]);
        ratios = r.ratios;
        thresholds = r.thresholds;
    }

    BandCompressor& c = *activeCompressor;
    if (block.compressorRuns)
        c.processTwinSteps(r.lowL, r.lowR, r.sumL, r.sumR, ratios, thresholds, r.compressedL, r.compressedR,
                           r.makeUpDb, n);
    else
    {
        for (int i = 0; i < n; ++i)
        {
            if (ratios != nullptr)
            {
                c.detector.setRatio(ratios[i]);
                c.detector.setThresholdDb(thresholds[i]);
            }
            r.makeUpDb[i] = c.detector.makeUpDb;
        }
        std::copy_n(r.sumL, n, r.compressedL);
        std::copy_n(r.sumR, n, r.compressedR);
    }

    // The cached inputs of the law follow the last sample.
    if (!r.thresholdRests)
        updateBandSettings();
}

PILK_WIDE_LANES void PilkProcessor::makeUpAndOutputGain(int n)
{
    Run& r = run;
    float* makeUp = r.scratchL;
    if (block.maximizeOn)
        for (int i = 0; i < n; ++i)
            makeUp[i] = r.drive[i] + r.drive[i] + 1.0f;
    else
        for (int i = 0; i < n; ++i)
            makeUp[i] = r.makeUpGain[i] * 10.0f + 1.0f;
    for (int i = 0; i < n; ++i)
    {
        r.wetL[i] = (r.compressedL[i] * makeUp[i]) * r.outputGain[i];
        r.wetR[i] = (r.compressedR[i] * makeUp[i]) * r.outputGain[i];
    }
}

// Without lookahead the limiter cannot catch every peak, so the clip follows the output gain
// down.
float PilkProcessor::directCeiling(float gOut)
{
    if (!sameBits(gOut, ceilingGain))
    {
        ceilingGain = gOut;
        ceilingValue = std::sin(static_cast<float>(static_cast<double>(gOut) * pi * 0.5));
    }
    return ceilingValue;
}

PILK_WIDE_LANES void PilkProcessor::clip(int n)
{
    if (!block.clipOn)
        return;
    Run& r = run;
    float* ceiling = r.scratchL;
    if (block.withLookahead)
        std::fill(ceiling, ceiling + n, 1.0f);
    else
        for (int i = 0; i < n; ++i)
            ceiling[i] = directCeiling(r.outputGain[i]);
    for (int i = 0; i < n; ++i)
    {
        const float c = ceiling[i];
        float wL = r.wetL[i], wR = r.wetR[i];
        wL = wL > c ? c : wL;
        wL = wL < -c ? -c : wL;
        wR = wR > c ? c : wR;
        wR = wR < -c ? -c : wR;
        r.wetL[i] = wL;
        r.wetR[i] = wR;
    }
}

PILK_WIDE_LANES void PilkProcessor::mixDryAndWet(int n)
{
    Run& r = run;
    for (int i = 0; i < n; ++i)
    {
        const float x = r.wetShare[i];
        r.outL[i] = (1.0f - x) * r.delayedL[i] + r.wetL[i] * x;
        r.outR[i] = (1.0f - x) * r.delayedR[i] + r.wetR[i] * x;
    }
}

PILK_WIDE_LANES void PilkProcessor::meterAndRecord(int n)
{
    Run& r = run;
    float* inputL = r.scratchL;
    float* inputR = r.scratchR;
    float* inputEntry = r.lowL; // the compressor's inputs are no longer needed
    float* compressedEntry = r.lowR;
    float* outputEntry = r.sumL;

    // The input after the input gain.
    for (int i = 0; i < n; ++i)
    {
        inputL[i] = r.dryL[i] * r.inputGain[i];
        inputR[i] = r.dryR[i] * r.inputGain[i];
    }
    inputMeter.feedRun(inputL, inputR, n);
    outputMeter.feedRun(r.outL, r.outR, n);

    // Each history entry the sum of both channels, scaled for two.
    for (int i = 0; i < n; ++i)
        inputEntry[i] = inputL[i] + inputR[i];
    for (int i = 0; i < n; ++i)
        compressedEntry[i] = r.compressedL[i] + r.compressedR[i];
    for (int i = 0; i < n; ++i)
        outputEntry[i] = r.wetL[i] + r.wetR[i];
    if (block.stereo)
    {
        for (int i = 0; i < n; ++i)
            inputEntry[i] = inputEntry[i] * 0.707f;
        for (int i = 0; i < n; ++i)
            compressedEntry[i] = compressedEntry[i] * 0.707f;
        for (int i = 0; i < n; ++i)
            outputEntry[i] = static_cast<float>(static_cast<double>(outputEntry[i]) * 0.707);
    }
    if (block.maximizeOn)
        for (int i = 0; i < n; ++i)
            compressedEntry[i] = compressedEntry[i] / r.makeUpDb[i];

    const int first = historyIndex;
    for (int i = 0; i < n; ++i)
    {
        const int at = (first + i) & (DisplayHistory::size - 1);
        inputHistory.write(at, inputEntry[i]);
        compressedHistory.write(at, compressedEntry[i]);
        outputHistory.write(at, outputEntry[i]);
    }
    historyIndex = (first + n) & (DisplayHistory::size - 1);
}

void PilkProcessor::writeOutputs(float* outL, float* outR, int n)
{
    std::copy_n(run.outL, n, outL);
    if (outR != nullptr)
        std::copy_n(run.outR, n, outR);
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
