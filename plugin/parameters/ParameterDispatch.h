#pragma once

#include "ParameterList.h"

class PilkProcessor;

// Turns the fifteen normalised parameter values into engine settings: ramp targets through
// the engine's setters and the switch fields written directly. The plug-in hands every value
// over before every block. Plain C++, so that the tools and the engine's tests drive an engine
// exactly as the plug-in does.
//
// A NaN or an infinity never reaches the engine, where it would latch into a ramp for good: in
// its place the engine gets the last finite value of that parameter (at first its default).
// Belongs to the audio thread, like the engine's setters.
class ParameterDispatch
{
public:
    // Hands value over for parameter index and returns what was handed over; an index outside
    // the list does nothing and returns value unchanged.
    float apply(PilkProcessor& engine, int index, float value);

    // The mapping itself: x into the engine's setting for parameter index as it is, NaN or
    // not. An index outside the list does nothing.
    static void applyAsIs(PilkProcessor& engine, int index, float x);

    // The defaults of every parameter but Attack and Release (the engine starts with theirs),
    // in list order, as a freshly built engine gets them.
    void applyDefaults(PilkProcessor& engine);

    // The rate the engine runs at for a host rate: the host's rate when the engine serves it
    // (44100 Hz to just below 500 kHz), otherwise 44100 Hz, as for a NaN or infinity.
    static float engineRate(double hostRate);

private:
    pilkparams::Values lastFinite = pilkparams::defaultValues();
};
