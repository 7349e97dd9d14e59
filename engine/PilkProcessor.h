#pragma once

#include "BandCompressor.h"
#include "BandSplitter.h"
#include "DelayLine.h"
#include "DisplayHistory.h"
#include "Float4.h"
#include "LevelMeter.h"
#include "LinearRamp.h"

#include <atomic>

// The compressor engine: three-band tone control, lookahead compressor, Maximize drive and
// make-up, output gain, Brickwall clip and dry/wet mix, with level meters and three display
// histories for the editor.
//
// Everything is allocated in the constructor; an allocation failure there throws
// std::bad_alloc before any part of the engine can be used, and what was already built is
// freed. After construction nothing allocates, locks or waits.
//
// The setters, process() and processDelayOnly() belong to the audio thread (prepareToPlay's
// setSampleRate() and resetRamps() must not overlap them). readMeters() and the histories are
// the message thread's side and may run at any time; an EngineView hands out those alone.
class PilkProcessor
{
public:
    explicit PilkProcessor(float sampleRate);
    virtual ~PilkProcessor() = default;

    PilkProcessor(const PilkProcessor&) = delete;
    PilkProcessor& operator=(const PilkProcessor&) = delete;

    // Parameter hand-over, each with the parameter's normalised value.
    void setInputGain(float x) { inputGain.setTarget(x * 1.99f + 0.01f); }
    void setThreshold(float x);
    void setOutputGain(float x) { outputGain.setTarget(x); }
    void setEqLowGain(float x) { eqLowGain.setTarget(x + x); }
    void setEqMidGain(float x) { eqMidGain.setTarget(x + x); }
    void setEqHighGain(float x) { eqHighGain.setTarget(x + x); }
    void setLookahead(float x);
    void setMix(float x) { mix.setTarget(x); }
    void setMaximize(float x);
    void setMakeUpGain(float x) { makeUpGain.setTarget(x); }

    // Recomputes the compressor's threshold and ratio from the smoothed Threshold and the
    // Ratio switch. The law runs at every sample, but its inputs move only while the
    // Threshold ramp runs or a switch changes; the same inputs would write the same values
    // again, and nothing else writes the detector's ratio and threshold.
    void updateBandSettings()
    {
        if (activeCompressor != settingsWrittenTo ||
            !sameBits(1.0f - inverseThreshold.current, settingsThreshold) || !sameBits(ratio, settingsRatio))
            writeBandSettings();
    }

    // True when the rate moved by more than 1 Hz and the engine re-derived its state.
    bool setSampleRate(float sampleRate);
    void resetRamps();

    void process(const float* inL, const float* inR, float* outL, float* outR, int n);
    void processDelayOnly(const float* inL, const float* inR, float* outL, float* outR, int n);

    // {input left, input right, output left, output right} in dB since the last read-out;
    // -100 on all four when no block of the full path ran in between.
    Float4 readMeters();

    // How many samples the output lies behind the input, on the full path (wet and dry alike)
    // and on the delay-only path: the band splitter's rebuild delay, plus the dry path's delay
    // while Lookahead is on. The plug-in's own Bypass does not change it. This is the latency
    // the plug-in reports.
    int latency() const;

    // The rates the engine serves: from 44100 Hz to just below 500 kHz. The compressor's signal
    // lines carry two entries per sample, so they hold the lookahead delay twice over, and the
    // delay lines take at most 9999 samples. A NaN is not served.
    static bool servesSampleRate(float sampleRate);

    static float attackFactor(float attack);
    static float releaseFactor(float release);
    static float ratioFactor(float ratio);

    LevelMeter inputMeter;
    LevelMeter outputMeter;
    std::atomic<bool> newData{false};

    DisplayHistory inputHistory;
    DisplayHistory outputHistory;
    DisplayHistory compressedHistory;
    int historyIndex = 0;

    float sampleRate;
    float lookahead = 1.0f;

    BandSplitter splitterLeft;
    BandSplitter splitterRight;

    LinearRamp eqLowGain;
    LinearRamp eqMidGain;
    LinearRamp eqHighGain;
    LinearRamp inputGain;
    LinearRamp outputGain;
    LinearRamp inverseThreshold;
    LinearRamp makeUpGain;
    LinearRamp mix;

    // Written directly by the parameter dispatcher.
    float attack = 0.5f;
    float release = 0.5f;
    float ratio = 0.5f;
    float maximize = 1.0f;
    float brickwall = 1.0f;
    bool bypass = false;

    DelayLine dryDelayLeft;
    DelayLine dryDelayRight;

    BandCompressor* activeCompressor = nullptr;
    BandCompressor directCompressor;
    BandCompressor lookaheadCompressor;

private:
    // The dry path's delay while Lookahead is on: one hundredth of the rate, formed in single
    // precision and truncated.
    static int lookaheadDelay(float sampleRate);

    // The threshold law: the compressor's threshold and ratio for the smoothed Threshold c and
    // the Ratio switch.
    static void bandSettings(float c, float ratioSwitch, float& thresholdDb, float& compressorRatio);
    void writeBandSettings();
    void recoverFromNonFiniteState();

    // What holds for a whole block, read once before its first sample.
    struct BlockSettings
    {
        float bypassFactor = 1.0f;
        bool stereo = true;
        bool lookaheadOn = true;
        bool maximizeOn = true;
        bool clipOn = true;
        bool withLookahead = true;
        bool compressorRuns = true;
    };

    // One run of samples on its way through the stages: what each stage leaves for the next.
    // Held by the engine, so that processing never allocates.
    struct Run
    {
        static constexpr int size = 64;

        // One ramp's values per sample. A resting ramp's target stays in the array from run to
        // run, so that a ramp that stands still costs nothing to read.
        struct RampValues
        {
            float values[size];
            float heldTarget = __builtin_nanf(""); // what the array holds throughout, when resting
            int heldCount = 0;
            float operator[](int i) const { return values[i]; }
            bool take(LinearRamp& ramp, int n);
        };

        // The ramps' values per sample, and whether the ones the tone stage reads rest.
        RampValues outputGain, inputGain, eqLow, eqMid, eqHigh, inverseThreshold, makeUpGain, mix;
        float thresholdCurrent[size]; // the Threshold ramp's accumulated value, while it runs
        float bypassedMix[size];      // the mix times 0 while Bypass is on
        const float* wetShare = nullptr;
        bool toneGainsRest = false;
        bool thresholdRests = false;

        float inL[size], inR[size];
        BandSplitter::PairedBands bands[size];
        float dryL[size], dryR[size];         // the input rebuilt by the splitters
        float delayedL[size], delayedR[size]; // the dry path
        float lowL[size], lowR[size];         // the first compressor step's pair
        float sumL[size], sumR[size];         // the recombined, driven signal: the second step's pair
        float drive[size];                    // Y of the Maximize drive
        float ratios[size], thresholds[size]; // the threshold law per sample, while its ramp runs
        float makeUpDb[size];                 // the compressor's make-up at each sample
        float compressedL[size], compressedR[size];
        float wetL[size], wetR[size];
        float outL[size], outR[size];
        float scratchL[size], scratchR[size];
    };

    // The stages, one call each per run: kept out of line, so that a profile shows what each
    // one costs (tools/bench-instructions.sh --stages).
    void processRun(const float* inL, const float* inR, float* outL, float* outR, int n);
    [[gnu::noinline]] void readRamps(int n);
    [[gnu::noinline]] void readInputs(const float* inL, const float* inR, int n);
    [[gnu::noinline]] void split(int n);
    [[gnu::noinline]] void delayDry(int n);
    [[gnu::noinline]] void tone(int n);
    template <bool gainsRest>
    inline __attribute__((always_inline)) void toneWith(int n);
    [[gnu::noinline]] void driveForMaximize(int n);
    [[gnu::noinline]] void compress(int n);
    [[gnu::noinline]] void makeUpAndOutputGain(int n);
    [[gnu::noinline]] void clip(int n);
    [[gnu::noinline]] void mixDryAndWet(int n);
    [[gnu::noinline]] void meterAndRecord(int n);
    [[gnu::noinline]] void writeOutputs(float* outL, float* outR, int n);
    float directCeiling(float gOut);

    BlockSettings block;
    Run run;

    // The last output gain the direct compressor's clip ceiling was taken for, and the ceiling.
    float ceilingGain = __builtin_nanf("");
    float ceilingValue = 1.0f;

    // The inputs updateBandSettings last wrote from, and the compressor it wrote to.
    const BandCompressor* settingsWrittenTo = nullptr;
    float settingsThreshold = 0.0f;
    float settingsRatio = 0.0f;

    void selectCompressorSet();
    void configureCompressors();
    void evenOutSignalDelay(BandCompressor& compressor);
};
