/*
 * Keeps one font set alive by counting its users, so every acquire needs exactly one matching
 * release.
 */
#include "SharedFontSet.h"

#include <utility>

int SharedFontSet::useCount = 0;
SharedFontSet* SharedFontSet::instance = nullptr;

SharedFontSet::SharedFontSet(juce::Font a, juce::Font b, juce::Font c)
    : firstFont(std::move(a)), secondFont(std::move(b)), thirdFont(std::move(c))
{
}

SharedFontSet* SharedFontSet::acquire(juce::Font a, juce::Font b, juce::Font c)
{
    ++useCount;
    if (instance == nullptr)
        instance = new SharedFontSet(std::move(a), std::move(b), std::move(c));
    return instance;
}

void SharedFontSet::release()
{
    --useCount;
    if (useCount == 0)
    {
        // Pointers obtained earlier from acquire or get dangle from here on; clearing instance
        // lets a later acquire build a new set.
        delete instance;
        instance = nullptr;
    }
}

SharedFontSet* SharedFontSet::get()
{
    return instance;
}
