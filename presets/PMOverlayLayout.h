#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the parts of the preset manager's overlay lie, for a view or dialog of a given size,
// and how its plates are painted. The view and its two dialogs lay themselves out and paint by
// it; so does the artwork generator's sketch of the overlay, which is built on the framework's
// graphics alone, without the shared code that embeds its pictures.
namespace pmoverlay
{
// The view: the button row across the header bar, the category and preset lists side by side
// (40 : 60 of the inner width, in double precision), and the dialogs over all of it.
struct ViewLayout
{
    double categoryShare, presetShare;
    juce::Rectangle<int> buttonRow, categories, presets, dialogs;
};

inline ViewLayout viewLayout(int width, int height)
{
    // Positions are single-precision values truncated to whole pixels.
    const auto truncated = [](double value) { return (int)(float)value; };
    const double a = 0.4 * (width - 32);
    const double b = 0.6 * (width - 32);
    return {a,
            b,
            {23, 20, width - 45, 24},
            {19, 71, truncated(a + 8.0), height - 91},
            {truncated(a + 36.0), 71, truncated(b - 26.0), height - 91},
            {13, 13, width - 26, height - 26}};
}

// The view's pictures, as paintViewPlate asks for them.
enum class ViewPicture
{
    plateTopLeft,
    plateTop,
    plateTopRight,
    plateRight,
    plateBottomRight,
    plateBottom,
    plateBottomLeft,
    plateLeft,
    plateCentre,
    categoryLabel,
    presetLabel
};

// The view's plate with its shadow from nine pieces (corners, stretched edges, stretched
// centre), the header bar under the button row, the lists' captions and the plates behind the
// lists. picture(which, area) draws one of the pictures stretched into area.
template <typename DrawPicture>
void paintViewPlate(juce::Graphics& g, int width, int height, DrawPicture&& picture)
{
    const float w = (float)width;
    const float h = (float)height;
    picture(ViewPicture::plateTopLeft, {0.0f, 0.0f, 16.0f, 16.0f});
    picture(ViewPicture::plateTop, {16.0f, 0.0f, w - 32.0f, 16.0f});
    picture(ViewPicture::plateTopRight, {w - 16.0f, 0.0f, 16.0f, 16.0f});
    picture(ViewPicture::plateRight, {w - 16.0f, 16.0f, 16.0f, h - 32.0f});
    picture(ViewPicture::plateBottomRight, {w - 16.0f, h - 16.0f, 16.0f, 16.0f});
    picture(ViewPicture::plateBottom, {16.0f, h - 16.0f, w - 32.0f, 16.0f});
    picture(ViewPicture::plateBottomLeft, {0.0f, h - 16.0f, 16.0f, 16.0f});
    picture(ViewPicture::plateLeft, {0.0f, 16.0f, 16.0f, h - 32.0f});
    picture(ViewPicture::plateCentre, {16.0f, 16.0f, w - 32.0f, h - 32.0f});

    // The header bar under the button row: top corners rounded, bottom ones square.
    g.setColour(juce::Colour(0xff141414));
    juce::Path header;
    header.addRoundedRectangle(12.0f, 12.0f, w - 24.0f, 40.0f, 2.0f, 2.0f, true, true, false, false);
    g.fillPath(header);

    const auto layout = viewLayout(width, height);
    const float presetX = (float)(layout.categoryShare + 36.0);
    picture(ViewPicture::categoryLabel, {19.0f, 60.0f, 41.0f, 7.0f});
    picture(ViewPicture::presetLabel, {presetX, 60.0f, 30.0f, 7.0f});

    // The plates behind the lists: a pixel above each list and two wider than its exact share.
    const float listHeight = h - 91.0f;
    g.setColour(juce::Colour(0xff2b2b2b));
    g.fillRoundedRectangle(19.0f, 70.0f, (float)(layout.categoryShare + 8.0) + 2.0f, listHeight, 2.0f);
    g.fillRoundedRectangle(presetX, 70.0f, (float)(layout.presetShare - 26.0) + 2.0f, listHeight, 2.0f);
}

// The confirm dialog: a centred box, the title and the message over the two buttons.
struct ConfirmLayout
{
    juce::Rectangle<float> box;
    juce::Rectangle<int> title, message, deleteButton, cancelButton;
};

inline ConfirmLayout confirmLayout(int width, int height)
{
    const float x0 = (float)(width / 2.0 - 125.0);
    const float y0 = (float)(height / 2.0 - 60.0);
    const int buttonY = (int)(y0 + 120.0f - 24.0f - 10.0f);
    return {{x0, y0, 250.0f, 120.0f},
            {(int)(x0 + 5.0f), (int)(y0 + 10.0f), 240, 20},
            {(int)(x0 + 5.0f), (int)(y0 + 10.0f + 35.0f), 240, 15},
            {(int)(x0 + 250.0f - 48.0f - 10.0f), buttonY, 48, 24},
            {(int)(x0 + 250.0f - 48.0f - 48.0f - 10.0f - 10.0f), buttonY, 48, 24}};
}

// The save-as dialog: a box with the name field and its label, Save (or Overwrite in its
// place) and Cancel under the field.
struct SaveAsLayout
{
    juce::Rectangle<float> box, field, label;
    juce::Rectangle<int> nameInput, saveButton, cancelButton;
};

inline SaveAsLayout saveAsLayout(int width, int height)
{
    const double w = width;
    const double h = height;
    const float a = (float)(w / 2.0 - 100.0);
    const float c = (float)(h / 2.0 - 9.6);
    const int buttonY = (int)(c + 24.0f + 5.0f);
    return {{(float)(w / 2 - 107), (float)(h / 2 - 28), 214.0f, 78.0f},
            {(float)(w / 2 - 100), (float)(h / 2 - 9.6), 200.0f, 24.0f},
            {(float)(w / 2 - 100), (float)((h / 2 - 9.6) - 11), 53.0f, 7.0f},
            {juce::roundToInt(a), juce::roundToInt(c), 200, 24},
            {(int)(a + 200.0f - 56.0f), buttonY, 56, 24},
            {(int)(a + 200.0f - 48.0f - 56.0f - 8.0f), buttonY, 48, 24}};
}

// The panel behind a dialog dimmed over the whole of g's clip, and the dialog's dark box on it.
inline void paintPlate(juce::Graphics& g, juce::Rectangle<float> box)
{
    g.fillAll(juce::Colour(0xaa000000));
    g.setColour(juce::Colour(0xff333333));
    g.fillRoundedRectangle(box, 4.0f);
}

// The save-as dialog's plate with the light name field and the picture that labels it.
inline void paintSaveAsPlate(juce::Graphics& g, const SaveAsLayout& layout, const juce::Image& label)
{
    paintPlate(g, layout.box);
    g.setColour(juce::Colour(0xffeeeeee));
    g.fillRoundedRectangle(layout.field, 4.0f);
    if (label.isValid())
        g.drawImage(label, layout.label, juce::RectanglePlacement::stretchToFit);
}
} // namespace pmoverlay
