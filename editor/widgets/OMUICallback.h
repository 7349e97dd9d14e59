#pragma once

#include <juce_graphics/juce_graphics.h>

class EComponent;

// How a control tells its owner what the user did, and how it asks for a parameter's default.
// Every operation has a neutral body so an owner overrides only what it cares about.
class OMUICallback
{
public:
    virtual ~OMUICallback() = default;

    virtual void valueChanged(EComponent* /*sender*/, int /*paramIndex*/, float /*value*/) {}
    virtual void mouseEntered(EComponent* /*sender*/, int /*paramIndex*/) {}
    virtual void mouseExited(EComponent* /*sender*/, int /*paramIndex*/) {}
    virtual void interactionStarted(EComponent* /*sender*/, int /*paramIndex*/,
                                    juce::Point<float> /*position*/)
    {
    }
    virtual void interactionEnded(EComponent* /*sender*/, int /*paramIndex*/) {}
    virtual void reservedA() {}
    virtual void reservedB() {}
    virtual juce::String getParameterText(int /*paramIndex*/) { return "strVal"; }
    virtual juce::String getParameterName(int paramIndex) { return "PAR" + juce::String(paramIndex); }
    virtual float getDefaultValue(int /*paramIndex*/) { return 0.0f; }
    virtual float getParameterValue(int /*paramIndex*/) { return 0.0f; }
    virtual void beginGesture(EComponent* /*sender*/, int /*paramIndex*/) {}
    virtual void endGesture(EComponent* /*sender*/, int /*paramIndex*/) {}
};
