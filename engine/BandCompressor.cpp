#include "BandCompressor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double sqrt2 = 1.4142135623730951;
constexpr double twoPi = 6.283185307179586;
constexpr float largestFloat = 3.4028235e38f;

// 10^(db / 20): the division in single precision, the power in double, the result rounded
// back to single.
float dbToGain(float db)
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(db / 20.0f)));
}
} // namespace

float GainComputerParams::computeGain(float x) const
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
    const float k =
        static_cast<float>(std::tan(static_cast<double>(period) * (static_cast<double>(cutoff) * twoPi) * 0.5));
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
    params.ratio = ratio;
    if (autoMakeUp == 1)
        applyAutoMakeUp();
}

void CompressorDetector::setThresholdDb(float thresholdDb)
{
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
    makeUpDb = static_cast<float>(static_cast<double>(slope) * (static_cast<double>(params.thresholdDb) * 0.5));
}

void CompressorDetector::advance(float x)
{
    if (sidechainFilterEnabled == 1)
        x = filter.process(x);

    const float d = params.computeGain(x);
    const float s = d * d;
    const float k = s > ballistics.state ? ballistics.attackCoef : ballistics.releaseCoef;
    ballistics.state = (1.0f - k) * ballistics.state + s * k;
}

float CompressorDetector::detect(float x)
{
    advance(x);
    const float reduction = std::sqrt(ballistics.state);
    return dbToGain(makeUpDb - reduction);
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

// Its ratio is the largest float, so 1 / ratio - 1 is exactly -1: below the knee a channel
// passes, above it the channel comes out at magnitude 1.
float BandCompressor::limit(float x) const
{
    return x * dbToGain(limiter.computeGain(x));
}

void BandCompressor::processSample(float& left, float& right, float detectorLeft, float detectorRight)
{
    float l = lineLeft.processOne(left);
    float r = lineRight.processOne(right);
    const float e = detectorLine.processOne((std::fabs(detectorLeft) + std::fabs(detectorRight)) * 0.5f);
    const float g = detector.detect(e);
    l = l * g;
    r = r * g;
    left = limit(l);
    right = limit(r);
}

void BandCompressor::advanceSample(float left, float right, float detectorLeft, float detectorRight)
{
    lineLeft.write(left);
    lineRight.write(right);
    detector.advance(detectorLine.processOne((std::fabs(detectorLeft) + std::fabs(detectorRight)) * 0.5f));
}
