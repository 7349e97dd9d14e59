#pragma once

#include "DelayLine.h"
#include "LogTen.h"
#include "PowerOfTen.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Bitwise equality: the cached results in this engine are reused only for exactly the inputs
// they were computed from, so that reusing them cannot change a single output bit.
inline bool sameBits(float a, float b)
{
    std::uint32_t ia, ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    return ia == ib;
}

// Soft-knee gain computer: maps a level to a gain change in dB (0 or negative for a ratio
// above 1). The compressor's detector and its output limiter each hold one.
struct GainComputerParams
{
    float ratio = 1.0f;
    float thresholdDb = 0.0f;
    float kneeDb = 0.0f;

    float computeGain(float x) const
    {
        // Most calls find the level below the knee, where the result is 0; the bound lets them
        // say so without the logarithm.
        if (std::fabs(x) < quietBound())
            return 0.0f;
        return computeGainFromLevel(x);
    }

    // A magnitude below which the level lies surely under the knee. Derived again on the first
    // call after threshold or knee changed, so the fields above may be written directly; a run
    // of calls over which they hold may take it once.
    float quietBound() const
    {
        if (!sameBits(boundThreshold, thresholdDb) || !sameBits(boundKnee, kneeDb))
            deriveQuietBound();
        return bound;
    }

    // computeGain without the bound.
    float computeGainFromLevel(float x) const { return gainFromLevel(x, Curve(*this)); }

    // computeGain of each x of a run over which ratio, threshold and knee hold.
    void computeGainRun(const float* x, float* changes, int n) const;

private:
    // What the curve derives from ratio, threshold and knee, taken once for a run.
    struct Curve
    {
        explicit Curve(const GainComputerParams& p)
            : thresholdDb(p.thresholdDb), halfKnee(p.kneeDb * 0.5f), slope(1.0f / p.ratio - 1.0f),
              kneeStart(p.thresholdDb - halfKnee), kneeEnd(p.thresholdDb + halfKnee),
              kneeWidth2(p.kneeDb + p.kneeDb)
        {
        }
        float thresholdDb, halfKnee, slope, kneeStart, kneeEnd, kneeWidth2;
    };

    static float gainFromLevel(float x, const Curve& c)
    {
        if (x == 0.0f)
            return 0.0f;
        const float level = 20.0f * logTen(std::fabs(x));
        if (c.kneeStart > level)
            return 0.0f;
        if (level >= c.kneeEnd)
            return (level - c.thresholdDb) * c.slope;
        const float intoKnee = level - c.thresholdDb + c.halfKnee;
        return ((intoKnee * intoKnee) * c.slope) / c.kneeWidth2;
    }

    void deriveQuietBound() const;

    // NaN keys: the first call always derives.
    mutable float boundThreshold = __builtin_nanf("");
    mutable float boundKnee = __builtin_nanf("");
    mutable float bound = 0.0f;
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

    // n steps on the gain changes d, as in the detector: the state after each in states[i].
    void advanceRun(const float* changes, float* states, int n);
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

    // n steps of process; in and out may be the same.
    void processRun(const float* in, float* out, int n);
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
    // Writing the value already there changes nothing, so the engine may hand its settings
    // over at every sample.
    void setRatio(float ratio);
    void setThresholdDb(float thresholdDb);

    // Switches the automatic make-up: on, it is recomputed from the current ratio and
    // threshold; off, the make-up is 0 dB.
    void setAutoMakeUp(bool on);

    // The filter's past values and the ballistics state: what one step hands to the next.
    bool hasFiniteState() const
    {
        return std::isfinite(filter.x1) && std::isfinite(filter.x2) && std::isfinite(filter.y1) &&
               std::isfinite(filter.y2) && std::isfinite(ballistics.state);
    }
    // Back to the state configure() leaves: no past values, no gain change.
    void clearState()
    {
        filter.x1 = filter.x2 = filter.y1 = filter.y2 = 0.0f;
        ballistics.state = 0.0f;
    }

    float detect(float x)
    {
        advance(x);
        const float reduction = std::sqrt(ballistics.state);
        return dbToGain(makeUpDb - reduction);
    }

    // The first half of detect(): filter, gain computer and ballistics, for a step whose gain
    // is not needed but whose effect on the detector's state is.
    void advance(float x)
    {
        if (sidechainFilterEnabled == 1)
            x = filter.process(x);

        const float d = params.computeGain(x);
        const float s = d * d;
        const float k = s > ballistics.state ? ballistics.attackCoef : ballistics.releaseCoef;
        ballistics.state = (1.0f - k) * ballistics.state + s * k;
    }

    // n steps of advance() over levels, with ratio and threshold holding throughout: the
    // filter over all of them, then the gain computer, then the ballistics, the state after
    // each step in states[i]. changes receives the gain changes; levels may be changes.
    void advanceRun(const float* levels, float* changes, float* states, int n);

    // 10^(db / 20): the division in single precision, the power in double, the result rounded
    // back to single. A power of ten with an exponent of exactly 0 is exactly 1.
    static float dbToGain(float db)
    {
        const float exponent = db / 20.0f;
        return exponent == 0.0f ? 1.0f : powerOfTenAsFloat(exponent);
    }

private:
    // The ratio or the threshold of the gain computer: setting := value, as the setters say.
    void writeSetting(float& setting, float value);
    void applyAutoMakeUp();
};

// Stereo-linked feed-forward compressor with lookahead and a soft-knee output limiter at
// 0 dBFS. It is created disabled and stays so until configure().
class BandCompressor
{
public:
    BandCompressor() = default;

    void configure(int sampleRate, float delayTime, float lookaheadTime, float highPassHz, float ratio,
                   float thresholdDb, float kneeDb, float attackTime, float releaseTime, float limiterKneeDb);

    // Re-derives delays and coefficients for a new rate; the lines keep their contents.
    void setSampleRate(int sampleRate);
    void setLookaheadTime(float seconds);
    void setAttackTime(float seconds);
    void setReleaseTime(float seconds);

    // One step: left and right are the signal pair in and the result out.
    void processSample(float& left, float& right, float detectorLeft, float detectorRight)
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

    // A step whose results the caller throws away: the lines and the detector move on exactly
    // as in processSample, but neither the gain nor the limiter is evaluated.
    void advanceSample(float left, float right, float detectorLeft, float detectorRight)
    {
        lineLeft.write(left);
        lineRight.write(right);
        detector.advance(
            detectorLine.processOne((std::fabs(detectorLeft) + std::fabs(detectorRight)) * 0.5f));
    }

    // The longest run processTwinSteps takes at once; longer ones go in pieces.
    static constexpr int maxRun = 64;

    // The engine's two steps per sample over a run: for each i, advanceSample(lowL[i], lowR[i],
    // lowL[i], lowR[i]), then processSample on sumL[i], sumR[i] as both signal and detector pair,
    // its results in outL[i], outR[i]. With ratios and thresholds given, each sample first writes
    // ratios[i] and thresholds[i] into the detector, as the engine's threshold law does while
    // its ramp runs; makeUps[i] receives the detector's make-up of that sample. The same
    // results and state as the calls it stands for, bit for bit.
    void processTwinSteps(const float* lowL, const float* lowR, const float* sumL, const float* sumR,
                          const float* ratios, const float* thresholds, float* outL, float* outR,
                          float* makeUps, int n);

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
    void twinStepRun(const float* lowL, const float* lowR, const float* sumL, const float* sumR,
                     const float* ratios, const float* thresholds, float* outL, float* outR, float* makeUps,
                     int n);

    // What one run leaves from stage to stage.
    struct TwinStepScratch
    {
        float levels[2 * maxRun];  // detector inputs, first and second step in turn
        float delayed[2 * maxRun]; // the same through the detector line, then the filter
        float changes[2 * maxRun]; // the gain computer's results
        float states[2 * maxRun];  // ballistics state after each step
        float gains[maxRun];
        float signalL[maxRun]; // the second step's signal through the lines
        float signalR[maxRun];
    } scratch;

    // Its ratio is the largest float, so 1 / ratio - 1 is exactly -1: below the knee a channel
    // passes, above it the channel comes out at magnitude 1.
    float limit(float x) const
    {
        const float change = limiter.computeGain(x);
        return change == 0.0f ? x : x * CompressorDetector::dbToGain(change);
    }
    // limit() with the limiter's bound taken once.
    float limitBelow(float x, float bound) const
    {
        if (std::fabs(x) < bound)
            return x;
        const float change = limiter.computeGainFromLevel(x);
        return change == 0.0f ? x : x * CompressorDetector::dbToGain(change);
    }
};
