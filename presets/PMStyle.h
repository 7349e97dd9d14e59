#pragma once

#include <juce_graphics/juce_graphics.h>

// The look of the preset bar: the name's typeface, height and two colours, an optional
// background and the arrows' pictures. Fonts and images are shared handles, so copies are
// cheap and share the typeface and the pixels.
struct PMStyle
{
    PMStyle(juce::Font font, float fontHeight, juce::Image background, juce::Colour textLoaded,
            juce::Colour textNotLoaded, juce::Image prevNormal, juce::Image prevDown,
            juce::Image prevDisabled, juce::Image nextNormal, juce::Image nextDown, juce::Image nextDisabled,
            juce::Point<float> arrowImageSize);

    juce::Font font;
    float fontHeight;
    juce::Image background;     // may be invalid: then the bar draws none
    juce::Colour textLoaded;    // the name of a valid preset
    juce::Colour textNotLoaded; // the name of one that is not
    juce::Image prevNormal, prevDown, prevDisabled;
    juce::Image nextNormal, nextDown, nextDisabled;
    juce::Point<float> arrowImageSize;
    bool hasArrows; // the bar builds its arrows only while set
};
