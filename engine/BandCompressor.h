#pragma once

#include "DelayLine.h"

// Soft-knee gain computer: maps a level to a gain change in dB (0 or negative for a ratio
// above 1). The compressor's detector and its output limiter each hold one.
struct GainComputerParams
{
    float ratio = 1.0f;
    float thresholdDb = 0.0f;
    float kneeDb = 0.0f;

    float computeGain(float x) const;
};

// Smoothing of the squared gain change, with separate attack and release coefficients.
struct Ballistics
{
    float attackTime = 0.0f;
    float releaseTime = 0.0f;
    float attackCoef = 1.0f;
    float releaseCoef = 1.0f;
    float state = 0.0f;

    void updateCoefficients(int sampleRate);
};

// One-pole smoothing coefficient for a time constant in seconds; a time of exactly 0 follows
// the input at once.
float timeCoefficient(float seconds, int sampleRate);

// Second-order Butterworth high-pass on the detector input, so that sub-bass does not pump
// the gain.
struct SidechainHighPass
{
    float cutoff = 20.0f;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    float c1 = 0.0f, c2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;

    void setCutoff(int sampleRate, float hz);

    float process(float x)
    {
        const float y = (((c1 * y1 + c2 * y2) + b0 * x) + b1 * x1) + b2 * x2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Level to linear gain: sidechain filter, gain computer, ballistics and make-up.
struct CompressorDetector
{
    int sampleRate = 0;
    float makeUpDb = 0.0f;
    int autoMakeUp = 0;
    SidechainHighPass filter;
    GainComputerParams params;
    Ballistics ballistics;
    int sidechainFilterEnabled = 0;

    void configure(int sampleRate, float highPassHz, float ratio, float thresholdDb, float kneeDb,
                   float attackTime, float releaseTime);

    // Writes into the gain computer; while the automatic make-up is on it follows each write.
    void setRatio(float ratio);
    void setThresholdDb(float thresholdDb);

    // Switches the automatic make-up: on, it is recomputed from the current ratio and
    // threshold; off, the make-up is 0 dB.
    void setAutoMakeUp(bool on);

    float detect(float x);

    // The first half of detect(): filter, gain computer and ballistics, for a step whose gain
    // is not needed but whose effect on the detector's state is.
    void advance(float x);

private:
    void applyAutoMakeUp();
};

// Stereo-linked feed-forward compressor with lookahead and a soft-knee output limiter at
// 0 dBFS. It is created disabled and stays so until configure().
class BandCompressor
{
public:
    BandCompressor() = default;

    void configure(int sampleRate, float delayTime, float lookaheadTime, float highPassHz, float ratio,
                   float thresholdDb, float kneeDb, float attackTime, float releaseTime,
                   float limiterKneeDb);

    // Re-derives delays and coefficients for a new rate; the lines keep their contents.
    void setSampleRate(int sampleRate);
    void setLookaheadTime(float seconds);
    void setAttackTime(float seconds);
    void setReleaseTime(float seconds);

    // One step: left and right are the signal pair in and the result out.
    void processSample(float& left, float& right, float detectorLeft, float detectorRight);

    // A step whose results the caller throws away: the lines and the detector move on exactly
    // as in processSample, but neither the gain nor the limiter is evaluated.
    void advanceSample(float left, float right, float detectorLeft, float detectorRight);

    // Delay sizing: ceil(sampleRate * seconds), the product in single precision, held to 0..9999.
    static int delayInSamples(int sampleRate, float seconds);

    int disabled = 1;
    int sampleRate = 0;
    int delaySamples = 0;
    int lookaheadSamples = 0;
    float delayTime = 0.0f;
    float lookaheadTime = 0.0f;
    DelayLine detectorLine;
    DelayLine lineLeft;
    DelayLine lineRight;
    CompressorDetector detector;
    GainComputerParams limiter;

private:
    float limit(float x) const;
};
