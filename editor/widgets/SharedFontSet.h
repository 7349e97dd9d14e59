#pragma once

#include <juce_graphics/juce_graphics.h>

// The three fonts of the editor's drawn text, one set per process: the first editor to open
// builds it, every later one shares it, the last to close destroys it. Users set the height
// they need on the shared font right before drawing with it. Message thread only.
class SharedFontSet
{
public:
    // Counts one more user. Builds the set from the three fonts when none exists; otherwise the
    // fonts are dropped and the existing set is returned.
    static SharedFontSet* acquire(juce::Font a, juce::Font b, juce::Font c);

    // Counts one user less; the last release destroys the set.
    static void release();

    // The current set, or null.
    static SharedFontSet* get();

    juce::Font firstFont;  // value control (height 11) and value pop-up (height 12)
    juce::Font secondFont; // unused
    juce::Font thirdFont;  // version label (height 11)

private:
    SharedFontSet(juce::Font a, juce::Font b, juce::Font c);

    static int useCount;
    static SharedFontSet* instance;
};
