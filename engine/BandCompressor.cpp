#include "BandCompressor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double sqrt2 = 1.4142135623730951;
constexpr double twoPi = 6.283185307179586;
constexpr float largestFloat = 3.4028235e38f;

} // namespace

void GainComputerParams::deriveQuietBound() const
{
    // 0.05 dB below the knee's lower end: far more than the logarithm's rounding, so a
    // magnitude under the bound can never pass the knee test. A NaN bound skips nothing.
    const float kneeStartDb = thresholdDb - kneeDb * 0.5f;
    bound = std::pow(10.0f, (kneeStartDb - 0.05f) / 20.0f);
    boundThreshold = thresholdDb;
    boundKnee = kneeDb;
}

float GainComputerParams::computeGainFromLevel(float x) const
{
    if (x == 0.0f)
        return 0.0f;

    const float level = 20.0f * std::log10(std::fabs(x));
    const float halfKnee = kneeDb * 0.5f;
    const float slope = 1.0f / ratio - 1.0f;

    if (thresholdDb - halfKnee > level)
        return 0.0f;
    if (level >= thresholdDb + halfKnee)
        return (level - thresholdDb) * slope;

    const float intoKnee = level - thresholdDb + halfKnee;
    return ((intoKnee * intoKnee) * slope) / (kneeDb + kneeDb);
}

float timeCoefficient(float seconds, int sampleRate)
{
    if (seconds == 0.0f)
        return 1.0f;
    const float exponent = -1.0f / (static_cast<float>(sampleRate) * seconds);
    return static_cast<float>(1.0 - std::exp(static_cast<double>(exponent)));
}

void Ballistics::updateCoefficients(int sampleRate)
{
    attackCoef = timeCoefficient(attackTime, sampleRate);
    releaseCoef = timeCoefficient(releaseTime, sampleRate);
}

void SidechainHighPass::setCutoff(int sampleRate, float hz)
{
    cutoff = std::min(600.0f, std::max(20.0f, hz));

    const float period = 1.0f / static_cast<float>(sampleRate);
    const float k = static_cast<float>(
        std::tan(static_cast<double>(period) * (static_cast<double>(cutoff) * twoPi) * 0.5));
    const float kSquared = k * k;
    const float e = static_cast<float>(sqrt2 * static_cast<double>(k) + 1.0 + static_cast<double>(kSquared));

    b0 = 1.0f / e;
    b1 = -2.0f / e;
    b2 = 1.0f / e;
    c1 = ((kSquared - 1.0f) * -2.0f) / e;
    c2 = static_cast<float>(
        -(((1.0 - sqrt2 * static_cast<double>(k)) + static_cast<double>(kSquared)) / static_cast<double>(e)));
}

void CompressorDetector::configure(int sr, float highPassHz, float ratio, float thresholdDb, float kneeDb,
                                   float attackTime, float releaseTime)
{
    ballistics.state = 0.0f;
    filter.x1 = filter.x2 = filter.y1 = filter.y2 = 0.0f;
    sampleRate = sr;
    params.ratio = ratio;
    params.thresholdDb = thresholdDb;
    params.kneeDb = kneeDb;
    ballistics.attackTime = attackTime;
    ballistics.releaseTime = releaseTime;
    ballistics.updateCoefficients(sr);
    autoMakeUp = 1;
    applyAutoMakeUp();
    filter.setCutoff(sr, highPassHz);
    sidechainFilterEnabled = 1;
}

void CompressorDetector::setRatio(float ratio)
{
    // While the automatic make-up is on it always equals the rule applied to the current
    // ratio and threshold, so an unchanged value needs no recomputation.
    if (sameBits(ratio, params.ratio))
        return;
    params.ratio = ratio;
    if (autoMakeUp == 1)
        applyAutoMakeUp();
}

void CompressorDetector::setThresholdDb(float thresholdDb)
{
    if (sameBits(thresholdDb, params.thresholdDb))
        return;
    params.thresholdDb = thresholdDb;
    if (autoMakeUp == 1)
        applyAutoMakeUp();
}

void CompressorDetector::setAutoMakeUp(bool on)
{
    autoMakeUp = on ? 1 : 0;
    if (on)
        applyAutoMakeUp();
    else
        makeUpDb = 0.0f;
}

// Half the reduction the gain computer gives a 0 dBFS input above the knee, so that a lower
// threshold or a higher ratio does not make the signal quieter.
void CompressorDetector::applyAutoMakeUp()
{
    const float slope = 1.0f / params.ratio - 1.0f;
    makeUpDb =
        static_cast<float>(static_cast<double>(slope) * (static_cast<double>(params.thresholdDb) * 0.5));
}

int BandCompressor::delayInSamples(int sr, float seconds)
{
    const float samples = std::ceil(static_cast<float>(sr) * seconds);
    if (!(samples >= 0.0f))
        return 0;
    if (samples >= 10000.0f)
        return 9999;
    return static_cast<int>(samples);
}

void BandCompressor::configure(int sr, float t1, float t2, float highPassHz, float ratio, float thresholdDb,
                               float kneeDb, float attackTime, float releaseTime, float limiterKneeDb)
{
    delayTime = t1;
    lookaheadTime = t2;
    sampleRate = sr;
    delaySamples = delayInSamples(sr, t1);
    lookaheadSamples = std::min(delayInSamples(sr, t2), delaySamples);

    detectorLine.clearAndSetDelay(delaySamples - lookaheadSamples);
    lineLeft.clearAndSetDelay(delaySamples);
    lineRight.clearAndSetDelay(delaySamples);

    detector.configure(sr, highPassHz, ratio, thresholdDb, kneeDb, attackTime, releaseTime);

    limiter.ratio = largestFloat;
    limiter.thresholdDb = 0.0f;
    limiter.kneeDb = limiterKneeDb;

    disabled = 0;
}

void BandCompressor::setSampleRate(int sr)
{
    sampleRate = sr;
    delaySamples = delayInSamples(sr, delayTime);
    setLookaheadTime(lookaheadTime);
    lineLeft.setDelay(delaySamples);
    lineRight.setDelay(delaySamples);
    detector.sampleRate = sr;
    detector.filter.setCutoff(sr, detector.filter.cutoff);
    detector.ballistics.updateCoefficients(sr);
}

void BandCompressor::setLookaheadTime(float seconds)
{
    lookaheadTime = seconds;
    lookaheadSamples = std::min(delayInSamples(sampleRate, seconds), delaySamples);
    detectorLine.setDelay(delaySamples - lookaheadSamples);
}

void BandCompressor::setAttackTime(float seconds)
{
    detector.ballistics.attackTime = seconds;
    detector.ballistics.attackCoef = timeCoefficient(seconds, detector.sampleRate);
}

void BandCompressor::setReleaseTime(float seconds)
{
    detector.ballistics.releaseTime = seconds;
    detector.ballistics.releaseCoef = timeCoefficient(seconds, detector.sampleRate);
}

void CompressorDetector::advanceRun(const float* levels, float* states, int n)
{
    // The filter and ballistics states in locals, where the stores into states[] cannot reach
    // them.
    SidechainHighPass f = filter;
    float state = ballistics.state;
    const float attackCoef = ballistics.attackCoef;
    const float releaseCoef = ballistics.releaseCoef;
    const float bound = params.quietBound();
    const bool filtered = sidechainFilterEnabled == 1;
    for (int i = 0; i < n; ++i)
    {
        const float x = filtered ? f.process(levels[i]) : levels[i];
        const float d = std::fabs(x) < bound ? 0.0f : params.computeGainFromLevel(x);
        const float s = d * d;
        const float k = s > state ? attackCoef : releaseCoef;
        state = (1.0f - k) * state + s * k;
        states[i] = state;
    }
    filter = f;
    ballistics.state = state;
}

void BandCompressor::processTwinSteps(const float* lowL, const float* lowR, const float* sumL,
                                      const float* sumR, const float* ratios, const float* thresholds,
                                      float* outL, float* outR, float* makeUps, int n)
{
    for (int start = 0; start < n; start += maxRun)
    {
        const int m = std::min(maxRun, n - start);
        twinStepRun(lowL + start, lowR + start, sumL + start, sumR + start,
                    ratios != nullptr ? ratios + start : nullptr,
                    thresholds != nullptr ? thresholds + start : nullptr, outL + start, outR + start,
                    makeUps + start, m);
    }
}

void BandCompressor::twinStepRun(const float* lowL, const float* lowR, const float* sumL, const float* sumR,
                                 const float* ratios, const float* thresholds, float* outL, float* outR,
                                 float* makeUps, int n)
{
    TwinStepScratch& t = scratch;

    // Levels: the mean magnitude of each step's detector pair, through the detector line.
    for (int i = 0; i < n; ++i)
    {
        t.levels[2 * i] = (std::fabs(lowL[i]) + std::fabs(lowR[i])) * 0.5f;
        t.levels[2 * i + 1] = (std::fabs(sumL[i]) + std::fabs(sumR[i])) * 0.5f;
    }
    detectorLine.processBlock(t.levels, t.delayed, 2 * n);

    // Detector: both steps of each sample in turn; while the settings move, each sample's first.
    if (ratios == nullptr)
    {
        detector.advanceRun(t.delayed, t.states, 2 * n);
        for (int i = 0; i < n; ++i)
            makeUps[i] = detector.makeUpDb;
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            detector.setRatio(ratios[i]);
            detector.setThresholdDb(thresholds[i]);
            detector.advance(t.delayed[2 * i]);
            detector.advance(t.delayed[2 * i + 1]);
            t.states[2 * i + 1] = detector.ballistics.state;
            makeUps[i] = detector.makeUpDb;
        }
    }

    // Gains: the second step's reduction and make-up as a linear gain.
    for (int i = 0; i < n; ++i)
        t.gains[i] = CompressorDetector::dbToGain(makeUps[i] - std::sqrt(t.states[2 * i + 1]));

    // Signal: both steps through the lines, of which the second step's read is kept.
    lineLeft.processPairs(lowL, sumL, t.signalL, n);
    lineRight.processPairs(lowR, sumR, t.signalR, n);

    // Gain and limiter on each channel.
    for (int i = 0; i < n; ++i)
    {
        outL[i] = limit(t.signalL[i] * t.gains[i]);
        outR[i] = limit(t.signalR[i] * t.gains[i]);
    }
}
