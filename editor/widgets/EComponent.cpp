/*
 * Holds a control's value and funnels direct, per-index and callback-pulled changes through the
 * virtual setValue overloads.
 */
#include "EComponent.h"

void EComponent::setCallback(OMUICallback* newCallback)
{
    callback = newCallback;
}

void EComponent::setValue(float v, bool repaintNow)
{
    value = v;
    if (repaintNow)
        repaint();
}

void EComponent::setValue(float v)
{
    // Virtual call, so a subclass overriding just the two-argument form handles this one too.
    setValue(v, true);
}

float EComponent::getValue()
{
    return value;
}

void EComponent::setParamIndex(int newParamIndex)
{
    paramIndex = newParamIndex;
}

int EComponent::getParamIndex()
{
    return paramIndex;
}

float EComponent::getValueFor(int)
{
    return getValue();
}

void EComponent::setValueFor(int, float v)
{
    setValue(v);
}

void EComponent::refreshFromCallback(bool notify)
{
    if (callback == nullptr)
        return;

    const float v = callback->getParameterValue(paramIndex);
    if (!(v == value))
    {
        // Stored before notifying, so getValue() called from within valueChanged already returns
        // the new value.
        setValue(v);
        if (notify)
            callback->valueChanged(this, paramIndex, value);
    }
}
