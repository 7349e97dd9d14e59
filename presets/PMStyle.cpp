/*
 * Moves the font and picture handles it is given into a new style, so no handle is copied on the
 * way in.
 */
#include "PMStyle.h"

// hasArrows has no parameter: it starts true, and a bar without arrows needs it cleared on the
// finished style.
PMStyle::PMStyle(juce::Font font_, float fontHeight_, juce::Image background_, juce::Colour textLoaded_,
                 juce::Colour textNotLoaded_, juce::Image prevNormal_, juce::Image prevDown_,
                 juce::Image prevDisabled_, juce::Image nextNormal_, juce::Image nextDown_,
                 juce::Image nextDisabled_, juce::Point<float> arrowImageSize_)
    : font(std::move(font_)), fontHeight(fontHeight_), background(std::move(background_)),
      textLoaded(textLoaded_), textNotLoaded(textNotLoaded_), prevNormal(std::move(prevNormal_)),
      prevDown(std::move(prevDown_)), prevDisabled(std::move(prevDisabled_)),
      nextNormal(std::move(nextNormal_)), nextDown(std::move(nextDown_)),
      nextDisabled(std::move(nextDisabled_)), arrowImageSize(arrowImageSize_), hasArrows(true)
{
}
