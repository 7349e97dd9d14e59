#pragma once

#include "OMUICallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Base of the controls that edit parameters: a normalised value, the index of the parameter
// served and the callback that hears about user actions. The fields are public because the
// owners set them up directly.
class EComponent : public juce::Component
{
public:
    virtual void setCallback(OMUICallback* newCallback);

    // Stores v as it is: clamping is the job of whoever produced the value.
    virtual void setValue(float v, bool repaintNow);
    virtual void setValue(float v);

    virtual float reservedGetterA() { return 0.0f; }
    virtual float reservedGetterB() { return 0.0f; }

    virtual float getValue();
    virtual void setParamIndex(int newParamIndex);
    virtual int getParamIndex();

    // A control serving one parameter ignores the index; one serving several answers per index.
    virtual float getValueFor(int paramIndex);
    virtual void setValueFor(int paramIndex, float v);

    virtual void reservedHookA() {}

    // Pulls the parameter's value from the callback; a NaN on either side counts as a change.
    virtual void refreshFromCallback(bool notify);

    virtual void reservedHookB() {}

    // Limits what mouse input produces to 0..1; a NaN passes through unchanged.
    static float clampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

    OMUICallback* callback = nullptr; // not owned; outlives the control
    float value = 0.0f;
    int paramIndex = -1;
};
