#include "PMScrollableList.h"

namespace
{
const juce::Colour trackColour(0xff4e4e4e);
const juce::Colour thumbColour(0xffcccccc);
} // namespace

// Always drawn from the bar's own origin as a vertical bar, each part 2 pixels short at the
// bottom; the mouse state makes no difference.
void ScrollerLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar&, int, int, int width, int height,
                                        bool, int thumbStartPosition, int thumbSize, bool, bool)
{
    g.setColour(trackColour);
    g.fillRoundedRectangle(0.0f, 0.0f, (float)width, (float)(height - 2), 2.0f);
    g.setColour(thumbColour);
    g.fillRoundedRectangle(0.0f, (float)thumbStartPosition, (float)width, (float)(thumbSize - 2), 2.0f);
}

PMScrollableList::PMScrollableList() : juce::Viewport(juce::String()) {}

PMScrollableList::~PMScrollableList()
{
    // The member look-and-feel goes before the viewport and its bars do, so the bar must let
    // go of it first (setLookAndFeel does nothing when the bar has none).
    getVerticalScrollBar().setLookAndFeel(nullptr);
}

void PMScrollableList::setupList(PMList* newList)
{
    setScrollBarsShown(true, false, false, false);
    setScrollBarThickness(scrollBarThickness);
    list = newList;
    setViewedComponent(newList, false);
    getVerticalScrollBar().setLookAndFeel(&scrollerLookAndFeel);

    // The scroller has no parent yet, so this is the framework's default look-and-feel.
    auto& lookAndFeel = getLookAndFeel();
    lookAndFeel.setColour(juce::ScrollBar::backgroundColourId, juce::Colour(0x00000000));
    lookAndFeel.setColour(juce::ScrollBar::trackColourId, trackColour);
    lookAndFeel.setColour(juce::ScrollBar::thumbColourId, thumbColour);
}

void PMScrollableList::updateContent(bool keepPosition)
{
    if (list == nullptr)
        return;

    const int y = getViewPositionY();
    list->setBounds(0, 0, getWidth() - 8,
                    juce::jmax(getMaximumVisibleHeight() - 5, list->getNumItems() * PMList::rowHeight));
    // The framework clamps the position to the new content.
    setViewPosition(0, keepPosition ? y : 0);
}

void PMScrollableList::resized()
{
    juce::Viewport::resized();
    updateContent(false);
}
