#pragma once

#include "PMList.h"

// Draws a scroll bar as two thin rounded bars in fixed greys: the track over the whole bar
// and the thumb over it, the same under the mouse, while dragged and otherwise.
class ScrollerLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
};

// One PMList in a vertically scrolling window with a 4-pixel scroll bar, the list sized to
// its rows. The list is not owned and must be set once with setupList. Message thread only.
class PMScrollableList : public juce::Viewport
{
public:
    PMScrollableList();
    ~PMScrollableList() override;

    void setupList(PMList* newList);

    // Sizes the list to its rows, at least the viewing area less 5 pixels, 8 pixels narrower
    // than the scroller (the bar and a gap). keepPosition keeps the scroll position, as far as
    // the new list allows; otherwise the first row comes to the top.
    void updateContent(bool keepPosition);

    // Every change of size scrolls back to the top.
    void resized() override;

    static constexpr int scrollBarThickness = 4;

private:
    friend struct PresetPanelInspector; // the panel tests look inside

    ScrollerLookAndFeel scrollerLookAndFeel;
    // Not owned. Its owner declares the lists after their scrollers, so a list goes first
    // when the owner is destroyed; the safe pointer then reads as null instead of dangling.
    juce::Component::SafePointer<PMList> list;
};
