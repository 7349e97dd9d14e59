/*
 * Carries normalised parameter values into a PilkProcessor and picks the rate it runs at. Values
 * enter through apply, which swaps a non-finite one for the value remembered for that index and
 * passes the result to the switch in applyAsIs. applyDefaults sends the table's defaults along the
 * same path, while engineRate uses none of that state.
 */
#include "ParameterDispatch.h"

#include "PilkProcessor.h"

#include <cmath>
#include <limits>

float ParameterDispatch::apply(PilkProcessor& engine, int index, float value)
{
    if (index < 0 || index >= pilkparams::count)
        return value;

    float& last = lastFinite[static_cast<std::size_t>(index)];
    // Only finiteness is checked, not the range: 1.5 is remembered and handed over unclamped.
    if (std::isfinite(value))
        last = value;
    applyAsIs(engine, index, last);
    return last;
}

void ParameterDispatch::applyAsIs(PilkProcessor& engine, int index, float x)
{
    switch (index)
    {
    case pilkparams::inputGain:
        engine.setInputGain(x);
        break;
    case pilkparams::threshold:
        engine.setThreshold(x);
        break;
    case pilkparams::outputGain:
        engine.setOutputGain(x);
        break;
    case pilkparams::eqLowGain:
        engine.setEqLowGain(x);
        break;
    case pilkparams::eqMidGain:
        engine.setEqMidGain(x);
        break;
    case pilkparams::eqHighGain:
        engine.setEqHighGain(x);
        break;
    case pilkparams::lookahead:
        engine.setLookahead(x);
        break;
    case pilkparams::bypass:
        // 0.5 already bypasses; a NaN given straight to applyAsIs compares false and switches
        // bypass off.
        engine.bypass = x >= 0.5f;
        break;
    case pilkparams::mix:
        engine.setMix(x);
        break;
    case pilkparams::attack:
        engine.attack = x;
        break;
    case pilkparams::release:
        engine.release = x;
        break;
    case pilkparams::ratio:
        engine.ratio = x;
        engine.updateBandSettings();
        break;
    case pilkparams::maximize:
        engine.setMaximize(x);
        break;
    case pilkparams::makeUpGain:
        engine.setMakeUpGain(x);
        break;
    case pilkparams::brickwall:
        engine.brickwall = x;
        break;
    default:
        break;
    }
}

void ParameterDispatch::applyDefaults(PilkProcessor& engine)
{
    // Going through apply also overwrites the remembered values, so a NaN after this falls back to
    // the default.
    for (int i = 0; i < pilkparams::count; ++i)
        if (i != pilkparams::attack && i != pilkparams::release)
            apply(engine, i, pilkparams::list[static_cast<std::size_t>(i)].defaultValue);
}

float ParameterDispatch::engineRate(double hostRate)
{
    // A rate the engine cannot serve runs as 44100 Hz, as a NaN and the rates below it do.
    // The bounds are checked in double first: a double beyond the float range has no float.
    if (!(hostRate >= 44100.0 && hostRate <= std::numeric_limits<float>::max()))
        return 44100.0f;
    // Narrowing can round up, 499999.99 to 500000.0f, so the engine is asked about the rounded
    // rate.
    const float rate = static_cast<float>(hostRate);
    return PilkProcessor::servesSampleRate(rate) ? rate : 44100.0f;
}
