#include "BandCompressor.h"
#include "WideLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

PILK_WIDE_LANES void GainComputerParams::computeGainRun(const float* x, float* changes, int n) const
{
    constexpr int piece = 128;
    enum : int
    {
        quiet,     // below the bound (or zero): no change, no logarithm
        assembled, // log10 assembled from logf of the mantissa
        library    // anything else: the library's own log10f
    };
    const float bound = quietBound();
    const Curve c(*this);
    const bool assembles = log_ten_detail::assemblesLikeTheLibrary;

    for (int start = 0; start < n; start += piece)
    {
        const int m = std::min(piece, n - start);
        const float* in = x + start;
        float* out = changes + start;
        float magnitude[piece], mantissa[piece], powerOfTwo[piece], logs[piece], levels[piece];
        int kind[piece];

        // Which steps need the logarithm, and its parts, for every step at once.
        for (int i = 0; i < m; ++i)
        {
            const float a = std::fabs(in[i]);
            std::uint32_t bits;
            std::memcpy(&bits, &a, sizeof bits);
            magnitude[i] = a;
            mantissa[i] = log_ten_detail::mantissaOf(bits);
            powerOfTwo[i] = log_ten_detail::powerOfTwoOf(bits);
            logs[i] = 0.0f; // for the steps that need none
            const bool loud = !(a < bound) && !(a == 0.0f);
            const bool normal = assembles && log_ten_detail::isPositiveNormal(bits);
            kind[i] = loud ? (normal ? assembled : library) : quiet;
        }

        // The library's logarithm of the mantissa, only where it is needed: a call that no
        // other loop carries.
        for (int i = 0; i < m; ++i)
            if (kind[i] == assembled)
                logs[i] = std::log(mantissa[i]);
        int others = 0;
        for (int i = 0; i < m; ++i)
            others |= kind[i] == library ? 1 : 0;

        // The level in dB, put together for every step at once; the rare others from the
        // library's log10f.
        for (int i = 0; i < m; ++i)
            levels[i] = 20.0f * log_ten_detail::assemble(powerOfTwo[i], logs[i]);
        if (others)
            for (int i = 0; i < m; ++i)
                if (kind[i] == library)
                    levels[i] = 20.0f * std::log10(magnitude[i]);

        // The curve for every step at once, each branch taken and the right one chosen.
        for (int i = 0; i < m; ++i)
        {
            const float level = levels[i];
            const float aboveKnee = (level - c.thresholdDb) * c.slope;
            const float intoKnee = level - c.thresholdDb + c.halfKnee;
            const float inKnee = ((intoKnee * intoKnee) * c.slope) / c.kneeWidth2;
            const float change = c.kneeStart > level ? 0.0f : (level >= c.kneeEnd ? aboveKnee : inKnee);
            out[i] = kind[i] != quiet ? change : 0.0f;
        }
    }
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

PILK_WIDE_LANES void Ballistics::advanceRun(const float* changes, float* states, int n)
{
    // Locals, which the stores into states cannot reach.
    // Both outcomes are formed and the comparison picks one: the state's chain from one step
    // to the next is then one product and one sum long.
    float s = state;
    const float onAttack = attackCoef, onRelease = releaseCoef;
    const float keepOnAttack = 1.0f - onAttack, keepOnRelease = 1.0f - onRelease;
    for (int i = 0; i < n; ++i)
    {
        const float squared = changes[i] * changes[i];
        const float attacked = keepOnAttack * s + squared * onAttack;
        const float released = keepOnRelease * s + squared * onRelease;
        s = squared > s ? attacked : released;
        states[i] = s;
    }
    state = s;
}

PILK_WIDE_LANES void SidechainHighPass::processRun(const float* in, float* out, int n)
{
    constexpr int piece = 128;
    const float a1 = c1, a2 = c2, f0 = b0, f1 = b1, f2 = b2;
    for (int start = 0; start < n; start += piece)
    {
        const int m = std::min(piece, n - start);
        const float* x = in + start;
        float* y = out + start;

        // The feed-forward products of each input, for the whole run at once: this input's,
        // the last one's and the one before that, aligned on the output they go into.
        float now[piece], last[piece + 1], beforeLast[piece + 2];
        last[0] = f1 * x1;
        beforeLast[0] = f2 * x2;
        beforeLast[1] = f2 * x1;
        for (int i = 0; i < m; ++i)
        {
            now[i] = f0 * x[i];
            last[i + 1] = f1 * x[i];
            beforeLast[i + 2] = f2 * x[i];
        }
        const float newX1 = x[m - 1];
        const float newX2 = m >= 2 ? x[m - 2] : x1;

        // The feedback, one output after the other, adding the products in their order.
        float py1 = y1, py2 = y2;
        for (int i = 0; i < m; ++i)
        {
            const float v = (((a1 * py1 + a2 * py2) + now[i]) + last[i]) + beforeLast[i];
            py2 = py1;
            py1 = v;
            y[i] = v;
        }
        x1 = newX1, x2 = newX2, y1 = py1, y2 = py2;
    }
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
    writeSetting(params.ratio, ratio);
}

void CompressorDetector::setThresholdDb(float thresholdDb)
{
    writeSetting(params.thresholdDb, thresholdDb);
}

void CompressorDetector::writeSetting(float& setting, float value)
{
    // While the automatic make-up is on it always equals the rule applied to the current
    // ratio and threshold, so an unchanged value needs no recomputation.
    if (sameBits(value, setting))
        return;
    setting = value;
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

namespace
{
typedef float EightFloats __attribute__((vector_size(32)));
typedef int EightInts __attribute__((vector_size(32)));

// Every magnitude below bound; a NaN is not.
PILK_WIDE_LANES bool allBelow(const float* v, int n, float bound)
{
    const EightFloats b = {bound, bound, bound, bound, bound, bound, bound, bound};
    EightInts below = {-1, -1, -1, -1, -1, -1, -1, -1};
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        EightFloats x;
        std::memcpy(&x, v + i, sizeof x);
        below &= (EightFloats)((EightInts)x & 0x7fffffff) < b;
    }
    int all = -1;
    for (int k = 0; k < 8; ++k)
        all &= below[k];
    for (; i < n; ++i)
        all &= std::fabs(v[i]) < bound ? -1 : 0;
    return all != 0;
}
} // namespace

PILK_WIDE_LANES void CompressorDetector::advanceRun(const float* levels, float* changes, float* states, int n)
{
    constexpr int stretch = 32;
    constexpr int most = 2 * BandCompressor::maxRun;
    if (sidechainFilterEnabled != 1 || n > most)
    {
        const float* x = levels;
        if (sidechainFilterEnabled == 1)
        {
            filter.processRun(levels, changes, n);
            x = changes;
        }
        params.computeGainRun(x, changes, n);
        ballistics.advanceRun(changes, states, n);
        return;
    }

    // The filter's feed-forward products of each level, for the whole run at once, aligned on
    // the output they go into (as in SidechainHighPass::processRun).
    SidechainHighPass& f = filter;
    float now[most], last[most + 1], beforeLast[most + 2];
    last[0] = f.b1 * f.x1;
    beforeLast[0] = f.b2 * f.x2;
    beforeLast[1] = f.b2 * f.x1;
    for (int i = 0; i < n; ++i)
    {
        now[i] = f.b0 * levels[i];
        last[i + 1] = f.b1 * levels[i];
        beforeLast[i + 2] = f.b2 * levels[i];
    }
    const float newX1 = levels[n - 1];
    const float newX2 = n >= 2 ? levels[n - 2] : f.x1;

    // The filter's feedback and the ballistics are each a chain of dependent operations. The
    // filter runs one stretch of steps ahead, so that the two chains advance side by side in
    // one loop, while the gain computer takes each stretch in between.
    const float a1 = f.c1, a2 = f.c2;
    float py1 = f.y1, py2 = f.y2;
    const float onAttack = ballistics.attackCoef, onRelease = ballistics.releaseCoef;
    const float keepOnAttack = 1.0f - onAttack, keepOnRelease = 1.0f - onRelease;
    float s = ballistics.state;
    auto filterStep = [&](int i)
    {
        const float v = (((a1 * py1 + a2 * py2) + now[i]) + last[i]) + beforeLast[i];
        py2 = py1;
        py1 = v;
        changes[i] = v;
    };
    auto ballisticsStep = [&](int i)
    {
        const float squared = changes[i] * changes[i];
        const float attacked = keepOnAttack * s + squared * onAttack;
        const float released = keepOnRelease * s + squared * onRelease;
        s = squared > s ? attacked : released;
        states[i] = s;
    };

    int filtered = std::min(stretch, n);
    for (int i = 0; i < filtered; ++i)
        filterStep(i);
    params.computeGainRun(changes, changes, filtered);
    int settled = 0;
    while (filtered < n)
    {
        const int next = std::min(stretch, n - filtered);
        for (int j = 0; j < next; ++j)
        {
            filterStep(filtered + j);
            ballisticsStep(settled + j);
        }
        for (int j = next; j < filtered - settled; ++j)
            ballisticsStep(settled + j);
        params.computeGainRun(changes + filtered, changes + filtered, next);
        settled = filtered;
        filtered += next;
    }
    for (int i = settled; i < n; ++i)
        ballisticsStep(i);

    f.x1 = newX1, f.x2 = newX2, f.y1 = py1, f.y2 = py2;
    ballistics.state = s;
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

PILK_WIDE_LANES void BandCompressor::twinStepRun(const float* lowL, const float* lowR, const float* sumL,
                                                 const float* sumR, const float* ratios,
                                                 const float* thresholds, float* outL, float* outR,
                                                 float* makeUps, int n)
{
    TwinStepScratch& t = scratch;

    // Levels: the mean magnitude of each step's detector pair, the two steps in turn, through
    // the detector line.
    for (int i = 0; i < n; ++i)
    {
        t.gains[i] = (std::fabs(lowL[i]) + std::fabs(lowR[i])) * 0.5f;
        t.signalL[i] = (std::fabs(sumL[i]) + std::fabs(sumR[i])) * 0.5f;
    }
    for (int i = 0; i < n; ++i)
    {
        t.levels[2 * i] = t.gains[i];
        t.levels[2 * i + 1] = t.signalL[i];
    }
    detectorLine.processBlock(t.levels, t.delayed, 2 * n);

    // Detector: both steps of each sample in turn; while the settings move, each sample's are
    // written before its gain changes are computed.
    if (ratios == nullptr)
    {
        detector.advanceRun(t.delayed, t.changes, t.states, 2 * n);
        for (int i = 0; i < n; ++i)
            makeUps[i] = detector.makeUpDb;
    }
    else
    {
        const float* x = t.delayed;
        if (detector.sidechainFilterEnabled == 1)
        {
            detector.filter.processRun(t.delayed, t.delayed, 2 * n);
            x = t.delayed;
        }
        for (int i = 0; i < n; ++i)
        {
            detector.setRatio(ratios[i]);
            detector.setThresholdDb(thresholds[i]);
            t.changes[2 * i] = detector.params.computeGain(x[2 * i]);
            t.changes[2 * i + 1] = detector.params.computeGain(x[2 * i + 1]);
            makeUps[i] = detector.makeUpDb;
        }
        detector.ballistics.advanceRun(t.changes, t.states, 2 * n);
    }

    // Gains: the second step's reduction and make-up as a linear gain, 10^(dB / 20).
    float* exponents = t.signalR; // free until the lines fill it
    for (int i = 0; i < n; ++i)
        exponents[i] = (makeUps[i] - std::sqrt(t.states[2 * i + 1])) / 20.0f;
    powerOfTenRun(exponents, t.gains, n);
    for (int i = 0; i < n; ++i)
        t.gains[i] = exponents[i] == 0.0f ? 1.0f : t.gains[i]; // exactly 1, as dbToGain says

    // Signal: both steps through the lines, of which the second step's read is kept.
    lineLeft.processPairs(lowL, sumL, t.signalL, n);
    lineRight.processPairs(lowR, sumR, t.signalR, n);

    // Gain, then the limiter on each channel, which most runs pass whole below its knee.
    for (int i = 0; i < n; ++i)
    {
        outL[i] = t.signalL[i] * t.gains[i];
        outR[i] = t.signalR[i] * t.gains[i];
    }
    const float bound = limiter.quietBound();
    if (!allBelow(outL, n, bound) || !allBelow(outR, n, bound))
        for (int i = 0; i < n; ++i)
        {
            outL[i] = limitBelow(outL[i], bound);
            outR[i] = limitBelow(outR[i], bound);
        }
}
