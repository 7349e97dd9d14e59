#pragma once

#include "EditorTestSupport.h"

#include <PMList.h>
#include <PMModalDialogue.h>
#include <PMPanel.h>
#include <PMRevealButton.h>
#include <PMSaveAs.h>
#include <PMScrollableList.h>
#include <PMSimpleButton.h>
#include <PMStyle.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The panel components' insides, for the tests.
struct PresetPanelInspector
{
    // PMSimpleButton
    static bool pressed(const PMSimpleButton& b) { return b.pressed; }
    static void setCaption(PMSimpleButton& b, const juce::String& text) { b.text = text; }
    static const juce::Image& normalImage(const PMSimpleButton& b) { return b.normalImage; }
    static const juce::Image& downImage(const PMSimpleButton& b) { return b.downImage; }
    static const juce::Image& disabledImage(const PMSimpleButton& b) { return b.disabledImage; }
    static juce::Point<float> imageSize(const PMSimpleButton& b) { return b.imageSize; }

    // PMRevealButton
    static PMSimpleButton& previousButton(PMRevealButton& r) { return r.previousButton; }
    static PMSimpleButton& nextButton(PMRevealButton& r) { return r.nextButton; }
    static bool pressed(const PMRevealButton& r) { return r.pressed; }
    static const PMStyle& style(const PMRevealButton& r) { return r.style; }
    static const PresetInfo& preset(const PMRevealButton& r) { return r.preset; }

    // PMList
    static std::vector<PMList::Item*> items(PMList& l)
    {
        std::vector<PMList::Item*> result;
        for (auto& item : l.items)
            result.push_back(item.get());
        return result;
    }
    static const juce::Font& listFont(const PMList& l) { return l.listFont; }
    static PMSimpleButton& deleteButton(PMList::Item& i) { return i.deleteButton; }
    static bool selected(const PMList::Item& i) { return i.selected; }
    static int index(const PMList::Item& i) { return i.index; }
    static const juce::String& text(const PMList::Item& i) { return i.text; }
    static const juce::Font& font(const PMList::Item& i) { return i.font; }

    // PMScrollableList
    static ScrollerLookAndFeel& lookAndFeel(PMScrollableList& s) { return s.scrollerLookAndFeel; }

    // PMPanel
    static PMSimpleButton& saveAsButton(PMPanel& p) { return p.saveAsButton; }
    static PMSimpleButton& saveButton(PMPanel& p) { return p.saveButton; }
    static PMSimpleButton& loadButton(PMPanel& p) { return p.loadButton; }
    static PMSimpleButton& exportButton(PMPanel& p) { return p.exportButton; }

    // PMSaveAs
    static PMTextInput& nameInput(PMSaveAs& d) { return d.nameInput; }
    static PMSimpleButton& cancelButton(PMSaveAs& d) { return d.cancelButton; }
    static PMSimpleButton& saveButton(PMSaveAs& d) { return d.saveButton; }
    static PMSimpleButton& overwriteButton(PMSaveAs& d) { return d.overwriteButton; }
    static const juce::Image& labelImage(const PMSaveAs& d) { return d.labelImage; }

    // PMModalDialogue
    static juce::Label& titleLabel(PMModalDialogue& d) { return d.titleLabel; }
    static juce::Label& messageLabel(PMModalDialogue& d) { return d.messageLabel; }
    static PMSimpleButton& deleteButton(PMModalDialogue& d) { return d.deleteButton; }
    static PMSimpleButton& cancelButton(PMModalDialogue& d) { return d.cancelButton; }
};

namespace panel_test
{
using namespace editor_test;

// A picture of its own pixels, filled with one colour.
juce::Image picture(int width, int height, juce::Colour colour);

// The embedded panel picture of that resource name (invalid when there is none).
juce::Image embedded(const char* resourceName);

// Where a drawn picture landed: its pixel bounds through the drawing's transform.
juce::Rectangle<float> destinationOf(const DrawnImage& drawn);

// The one picture a painting of c drew and where; no pixels when it drew none (or several).
struct DrawnPicture
{
    const juce::ImagePixelData* pixels = nullptr;
    juce::Rectangle<float> destination;
};
DrawnPicture pictureDrawnBy(juce::Component& c);

// Expects a button (enabled, not pressed) to draw normal, pressed and disabled in turn, each
// centred at half its pixel size, and leaves the button enabled and released.
void expectButtonPictures(PMSimpleButton& button, const char* normal, const char* down, const char* disabled);

// A press at (x, y) on c and a release at the release position.
void click(juce::Component& c, juce::Point<float> press, juce::Point<float> release);
void click(juce::Component& c, float x, float y);

// Installs a repaint recorder on c, which must be visible for repaints to travel.
RepaintRecorder& recordRepaints(juce::Component& c);

// Delivers every message posted so far: the framework's text editor reports text changes and
// keys through the message queue, and applies a text set by setText through it once more.
void flushMessages();

// The glyphs a painting drew, in drawing order.
std::vector<int> drawnGlyphs(const RecordingContext& context);
} // namespace panel_test
