#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded picture called baseName at the resolution that suits the main display: the 2x
// picture for any scale above 1, the 1x picture otherwise. Empty when there is no main
// display or no such picture.
juce::Image loadScaledImage(const char* baseName);

// Draws image scaled to the width of area (keeping its proportions), turned by angle radians
// (clockwise on screen) about its own centre. The opacity stays set on the context.
void drawImageRotatedInRect(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                            float opacity, float angle);
