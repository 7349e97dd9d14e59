#include "ReviewSheet.h"

#include "PMOverlayLayout.h"
#include "PilkEditorLayout.h"

#include <cmath>
#include <map>

// The review sheet shows the pictures as the editor and the preset panel compose them, to judge
// them by; nothing of it is embedded.

namespace artwork
{
namespace
{
using juce::Colour;
using juce::Graphics;
using juce::Rectangle;

const Picture* find(const std::vector<Picture>& pictures, const char* name)
{
    for (const auto& p : pictures)
        if (juce::String(p.name) == name)
            return &p;
    return nullptr;
}

// The editor as its pictures compose it, with the controls at a few telling positions.
juce::Image preview(const std::vector<Picture>& pictures)
{
    juce::Image image(juce::Image::ARGB, pilklayout::designWidth, pilklayout::designHeight, true);
    Graphics g(image);
    const auto draw = [&](const char* name, Rectangle<float> area, float angle = 0.0f, float opacity = 1.0f)
    {
        const auto picture = render(*find(pictures, name), 1);
        g.setOpacity(opacity);
        g.drawImageTransformed(picture, juce::AffineTransform::rotation(angle, picture.getWidth() * 0.5f,
                                                                        picture.getHeight() * 0.5f)
                                            .translated(area.getX(), area.getY()));
    };
    const auto angle = pilklayout::knobAngle;

    draw("main", {0, 0, (float)pilklayout::designWidth, (float)pilklayout::designHeight});
    draw("knob_makeup_back", pilklayout::makeUpPlate.toFloat());
    draw("knob_bass", pilklayout::bassKnob.toFloat(), angle(0.5f));
    draw("knob_mid", pilklayout::midKnob.toFloat(), angle(0.62f));
    draw("knob_treble", pilklayout::trebleKnob.toFloat(), angle(0.35f));
    draw("knob_mix", pilklayout::mixKnob.toFloat(), angle(1.0f));
    draw("knob_makeup_front", pilklayout::makeUpKnob.toFloat(), angle(0.0f));
    draw("btn_bypass", pilklayout::bypassSwitch.toFloat());
    draw("ds_2", pilklayout::lookaheadSwitch.toFloat());
    draw("ms_1", pilklayout::attackSwitch.toFloat());
    draw("ms_2", pilklayout::ratioSwitch.toFloat());
    draw("ms_3", pilklayout::releaseSwitch.toFloat());
    draw("ds_1", pilklayout::maximizeSwitch.toFloat());
    draw("ds_2", pilklayout::brickwallSwitch.toFloat());

    // LED columns at -1, -4, -14 and -9 dB, lit as the editor's columns light them.
    const std::pair<const Rectangle<int>&, float> columns[] = {{pilklayout::inputMeterLeft, -1.0f},
                                                               {pilklayout::inputMeterRight, -4.0f},
                                                               {pilklayout::outputMeterLeft, -14.0f},
                                                               {pilklayout::outputMeterRight, -9.0f}};
    static const char* const litPictures[] = {"meter_led_green", "meter_led_yellow", "meter_led_red"};
    for (const auto& [column, level] : columns)
    {
        for (int i = 0; i < pilklayout::meterLeds; ++i)
        {
            const float t = pilklayout::ledThresholdDb(i, pilklayout::meterLeds);
            draw(pilklayout::ledLit(level, t) ? litPictures[(int)pilklayout::ledColour(t)] : "meter_led_off",
                 pilklayout::ledArea(column.toFloat(), (float)i, pilklayout::ledSize, pilklayout::meterLeds));
        }
    }
    g.setOpacity(1.0f);

    // A sketch of the value outlines and bars, only to judge contrast on the screen.
    const auto a = pilklayout::valueControl.toFloat();
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    juce::Random random(7);
    for (float x = 0; x < a.getWidth(); x += 6)
    {
        const float v = std::abs(std::sin(x * 0.031f)) * 40.0f * random.nextFloat() + 1;
        g.fillRect(Rectangle<float>(a.getX() + x, a.getCentreY() - v * 0.5f, 1, v));
    }
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    auto outline = pilklayout::valueOutline(pilklayout::valueZones(a.getWidth()), 30, 60, 20);
    outline.applyTransform(juce::AffineTransform::translation(a.getX(), a.getY()));
    g.strokePath(outline, juce::PathStrokeType(1.0f));

    // The preset bar's text and the version label, as the editor draws them: the label's text
    // inside its border, 5 pixels from the left and 1 from the top.
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.setFont(16.0f);
    g.drawText("Default", pilklayout::presetBar.toFloat(), juce::Justification::centred, true);
    g.setFont(11.0f);
    g.drawText("v" PILK_VERSION, pilklayout::versionLabel.toFloat().translated(5, 1),
               juce::Justification::topLeft, false);
    return image;
}

// The preset panel as its pictures compose it: the pictures drawn stretched into the places
// the panel gives them, with its own shapes and texts around them.
class PanelSketch
{
public:
    PanelSketch(const std::vector<Picture>& pictures, const Typefaces& typefaces) : tf(typefaces)
    {
        for (const auto& p : pictures)
            if (p.resolutions == Resolutions::doubleOnly)
                images[p.name] = render(p, 2);
    }

    enum class Dialog
    {
        none,
        saveAs,
        confirm
    };

    struct State
    {
        bool userCategory = false; // User Presets shown: Save usable, rows with delete buttons
        juce::StringArray pressed; // the pictures shown in their pressed forms
        Dialog dialog = Dialog::none;
    };

    // The view at its place in the editor, in the editor's 1x coordinates.
    void drawView(Graphics& g, const State& state) const
    {
        const int w = pilklayout::presetManager.getWidth(), h = pilklayout::presetManager.getHeight();
        static const char* const plateNames[] = {
            "pm_plate_topleft",     "pm_plate_top",      "pm_plate_topright",   "pm_plate_right",
            "pm_plate_bottomright", "pm_plate_bottom",   "pm_plate_bottomleft", "pm_plate_left",
            "pm_plate_centre",      "pm_label_category", "pm_label_preset"};
        pmoverlay::paintViewPlate(g, w, h,
                                  [&](pmoverlay::ViewPicture which, Rectangle<float> area)
                                  { picture(g, plateNames[(int)which], area); });
        const auto layout = pmoverlay::viewLayout(w, h);

        // The button row: Save and Save as... at its left end, Load... and Export... at its
        // right end, as the row lays its buttons out.
        const auto row = layout.buttonRow.toFloat();
        const float rowX = row.getX(), rowY = row.getY(), rowW = row.getWidth();
        button(g, state, "pm_save", state.userCategory ? "" : "pm_save_disabled", {rowX, rowY, 53, 24});
        button(g, state, "pm_saveas", "", {rowX + 61, rowY, 72, 24});
        button(g, state, "pm_load", "", {rowX + rowW - 136, rowY, 60, 24});
        button(g, state, "pm_export", "", {rowX + rowW - 68, rowY, 68, 24});

        const juce::StringArray categories{"Master", "Drums", "Vocals", "Bass", "Mix Bus", "User Presets"};
        const auto presets = state.userCategory ? juce::StringArray{"Bright Drum Bus", "Late Night Vocal",
                                                                    "My Master", "Podcast Voice"}
                                                : juce::StringArray{"Default", "Gentle Glue", "Loud"};
        const int shownCategory = state.userCategory ? 5 : 0, shownPreset = state.userCategory ? 2 : 0;
        // Each list 8 pixels narrower than its scroller.
        rows(g, categories, shownCategory, false, layout.categories.toFloat().withTrimmedRight(8), state);
        rows(g, presets, shownPreset, state.userCategory, layout.presets.toFloat().withTrimmedRight(8),
             state);

        if (state.dialog == Dialog::saveAs)
            saveAsDialog(g, state, layout.dialogs.toFloat());
        else if (state.dialog == Dialog::confirm)
            confirmDialog(g, state, layout.dialogs.toFloat());
    }

    // The preset bar in the editor, with the name as the bar draws it.
    void drawPresetBar(Graphics& g, const juce::String& name, bool previousUsable, bool nextUsable) const
    {
        const auto r = pilklayout::presetBar.toFloat();
        g.setColour(juce::Colours::black.withAlpha(0.8f));
        g.setFont(font(tf.semiBold, 16));
        g.drawText(name, r, juce::Justification::centred, true);
        for (auto [left, usable] : {std::pair{true, previousUsable}, {false, nextUsable}})
        {
            const Rectangle<float> square(left ? r.getX() : r.getRight() - r.getHeight(), r.getY(),
                                          r.getHeight(), r.getHeight());
            Graphics::ScopedSaveState saved(g);
            g.reduceClipRegion(square.toNearestInt());
            const juce::String base = left ? "button_preset_left" : "button_preset_right";
            picture(g, usable ? base : base + "_disabled", square.withSizeKeepingCentre(26, 26));
        }
    }

private:
    void picture(Graphics& g, const juce::String& name, Rectangle<float> area) const
    {
        const auto found = images.find(name);
        if (found != images.end())
            g.drawImage(found->second, area, juce::RectanglePlacement::stretchToFit);
    }

    void button(Graphics& g, const State& state, const juce::String& name, const juce::String& instead,
                Rectangle<float> area) const
    {
        if (instead.isNotEmpty())
            picture(g, instead, area);
        else
            picture(g, state.pressed.contains(name) ? name + "_down" : name, area);
    }

    void rows(Graphics& g, const juce::StringArray& names, int selected, bool deletable,
              Rectangle<float> list, const State& state) const
    {
        g.setFont(font(tf.semiBold, 13));
        for (int i = 0; i < names.size(); ++i)
        {
            const Rectangle<float> row(list.getX(), list.getY() + 24 * (float)i, list.getWidth(), 24);
            if (i == selected)
            {
                g.setColour(Colour(0xff555555));
                g.fillRect(row);
            }
            g.setColour(juce::Colours::white);
            g.drawText(names[i], row.withTrimmedLeft(5), juce::Justification::centredLeft, true);
            if (deletable)
            {
                // The bin of the second row is held down.
                const bool down = state.pressed.contains("pm_delete") && i == 1;
                picture(
                    g, down ? "pm_delete_down" : "pm_delete",
                    Rectangle<float>(row.getRight() - 20, row.getY(), 20, 24).withSizeKeepingCentre(18, 18));
            }
        }
    }

    // The dialogs by their own layout and plate; the sketch draws their texts and buttons,
    // which are components of their own in the panel.
    void saveAsDialog(Graphics& g, const State& state, Rectangle<float> bounds) const
    {
        Graphics::ScopedSaveState saved(g);
        g.setOrigin(bounds.getPosition().toInt());
        g.reduceClipRegion(bounds.withZeroOrigin().toNearestInt());
        const auto layout = pmoverlay::saveAsLayout((int)bounds.getWidth(), (int)bounds.getHeight());
        const auto label = images.find("pm_label_presetname");
        pmoverlay::paintSaveAsPlate(g, layout, label != images.end() ? label->second : juce::Image());
        g.setColour(Colour(0xff3d3d3d));
        g.setFont(font(tf.regular, 18));
        const auto field = layout.nameInput.toFloat();
        g.drawText("Late Night Vocal", Rectangle<float>(field.getX() + 4, field.getY() + 4, 192, 18),
                   juce::Justification::centredLeft, true);
        button(g, state, "pm_dialog_cancel", "", layout.cancelButton.toFloat());
        button(g, state, "pm_dialog_save", "", layout.saveButton.toFloat());
    }

    void confirmDialog(Graphics& g, const State& state, Rectangle<float> bounds) const
    {
        Graphics::ScopedSaveState saved(g);
        g.setOrigin(bounds.getPosition().toInt());
        g.reduceClipRegion(bounds.withZeroOrigin().toNearestInt());
        const auto layout = pmoverlay::confirmLayout((int)bounds.getWidth(), (int)bounds.getHeight());
        pmoverlay::paintPlate(g, layout.box);
        g.setColour(juce::Colours::white);
        g.setFont(font(tf.regular, 22));
        g.drawText("Delete preset?", layout.title.toFloat(), juce::Justification::centred, false);
        g.setFont(font(tf.regular, 16));
        g.drawText("Podcast Voice", layout.message.toFloat(), juce::Justification::centred, false);
        button(g, state, "pm_dialog_delete", "", layout.deleteButton.toFloat());
        button(g, state, "pm_dialog_cancel", "", layout.cancelButton.toFloat());
    }

    const Typefaces& tf;
    std::map<juce::String, juce::Image> images;
};

// The editor with the overlay open over it, at 1x: the editor under the darkening backdrop,
// the view at its place.
juce::Image overlayPreview(const std::vector<Picture>& pictures, const PanelSketch& sketch,
                           const PanelSketch::State& state)
{
    auto image = preview(pictures);
    Graphics g(image);
    g.fillAll(Colour(0x99000000));
    g.setOrigin(pilklayout::presetManager.getPosition());
    sketch.drawView(g, state);
    return image;
}

// The view alone at 2x, over the dimmed 2x background, as a display with a scale of 2 shows it.
juce::Image viewPreview2x(const std::vector<Picture>& pictures, const PanelSketch& sketch,
                          const PanelSketch::State& state)
{
    const auto view = pilklayout::presetManager * 2;
    juce::Image image(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    Graphics g(image);
    g.drawImageAt(render(*find(pictures, "main"), 2), -view.getX(), -view.getY());
    g.fillAll(Colour(0x99000000));
    g.addTransform(juce::AffineTransform::scale(2));
    sketch.drawView(g, state);
    return image;
}

// The editor's top around the preset bar at a scale of 1 or 2, with the arrows in two states.
juce::Image presetBarPreview(const std::vector<Picture>& pictures, const PanelSketch& sketch, int scale,
                             bool previousUsable)
{
    const auto crop = pilklayout::presetBar.expanded(17, 9);
    juce::Image image(juce::Image::ARGB, crop.getWidth() * scale, crop.getHeight() * scale, true);
    Graphics g(image);
    g.drawImageAt(render(*find(pictures, "main"), scale), -crop.getX() * scale, -crop.getY() * scale);
    g.addTransform(
        juce::AffineTransform::translation(-(float)crop.getX(), -(float)crop.getY()).scaled((float)scale));
    sketch.drawPresetBar(g, previousUsable ? "Gentle Glue" : "Default", previousUsable, true);
    return image;
}

// What each of the panel's pictures lies on in the panel, to judge it against: the header bar
// under the button row, the lists' plate, the dialogs' box, the overlay's own plate.
const Colour overlayHeader(0xff141414);
const Colour overlayList(0xff2b2b2b);
const Colour overlayBox(0xff333333);

Colour groundOf(const juce::String& name)
{
    if (name.startsWith("button_preset"))
        return Colour(0xfff1f0eb); // the light preset bar
    if (name.startsWith("pm_delete"))
        return overlayList;
    if (name.startsWith("pm_dialog") || name == "pm_label_presetname")
        return overlayBox;
    if (name.startsWith("pm_plate"))
        return Colour(0xff5b5a57); // the editor under the backdrop
    if (name.startsWith("pm_label"))
        return overlayPlate;
    return overlayHeader; // the button row
}
} // namespace

juce::Image contactSheet(const std::vector<Picture>& pictures, const Typefaces& tf)
{
    // The design's size, and the 2x view's width.
    constexpr int w = pilklayout::designWidth, h = pilklayout::designHeight;
    const int viewWidth = 2 * pilklayout::presetManager.getWidth();
    constexpr int margin = 24, width = 2 * w + 3 * margin;
    const auto labelFont = font(tf.regular, 13.0f);

    // Small pictures flow in rows below the two big ones, the editor's at both scales first,
    // then the panel's at 2x, each on what it lies on in the panel.
    struct Cell
    {
        const Picture* picture;
        int x, y;
    };
    std::vector<Cell> cells, panelCells;
    int x = margin, y = margin + h + 28 + 2 * h + 28 + margin, rowHeight = 0;
    const auto flow = [&](std::vector<Cell>& into, const Picture& p, int cellWidth, int cellHeight)
    {
        if (x + cellWidth > width - margin)
        {
            x = margin;
            y += rowHeight + 40;
            rowHeight = 0;
        }
        into.push_back({&p, x, y});
        x += cellWidth + margin;
        rowHeight = juce::jmax(rowHeight, cellHeight);
    };
    for (const auto& p : pictures)
        if (juce::String(p.name) != "main" && p.resolutions == Resolutions::singleAndDouble)
            flow(cells, p, juce::jmax(3 * p.width + 16, 170), 2 * p.height);

    // The panel: the overlay open over the editor at 1x, the view at 2x with the dialogs, the
    // preset bar, then every picture.
    const int panelTop = y + rowHeight + 40 + 8;
    const int viewsTop = panelTop + h + 28;
    x = margin;
    y = viewsTop + 2 * h + 28 + 8;
    rowHeight = 0;
    for (const auto& p : pictures)
        if (p.resolutions == Resolutions::doubleOnly)
            flow(panelCells, p, juce::jmax(2 * p.width + 12, 200), 2 * p.height + 12);
    const int height = y + rowHeight + 40 + margin;

    juce::Image sheet(juce::Image::ARGB, width, height, true);
    Graphics g(sheet);
    g.fillAll(Colour(0xff3a3c40));
    g.setFont(labelFont);

    const auto label = [&](const juce::String& s, int lx, int ly)
    {
        g.setColour(Colour(0xffd8d8d4));
        g.drawText(s, lx, ly, 600, 18, juce::Justification::centredLeft, false);
    };

    label("editor preview, 1x (controls at sample positions)", margin, margin - 2);
    g.drawImageAt(preview(pictures), margin, margin + 16);
    const auto& main = *find(pictures, "main");
    label("main " + juce::String(w) + " x " + juce::String(h), 2 * margin + w, margin - 2);
    g.drawImageAt(render(main, 1), 2 * margin + w, margin + 16);
    label("main2x " + juce::String(2 * w) + " x " + juce::String(2 * h), margin, margin + h + 28 - 2);
    g.drawImageAt(render(main, 2), margin, margin + h + 28 + 16);

    for (const auto& c : cells)
    {
        const auto& p = *c.picture;
        g.drawImageAt(render(p, 1), c.x, c.y);
        g.drawImageAt(render(p, 2), c.x + p.width + 16, c.y);
        label(juce::String(p.name) + "  " + juce::String(p.width) + " x " + juce::String(p.height) + " / 2x",
              c.x, c.y + 2 * p.height + 6);
    }

    using State = PanelSketch::State;
    using Dialog = PanelSketch::Dialog;
    const PanelSketch sketch(pictures, tf);
    label("preset panel open, 1x (a factory category: Save greyed)", margin, panelTop - 2);
    g.drawImageAt(overlayPreview(pictures, sketch, State{}), margin, panelTop + 16);
    label("preset panel open, 1x (User Presets, deleting one)", 2 * margin + w, panelTop - 2);
    g.drawImageAt(overlayPreview(pictures, sketch, State{true, {}, Dialog::confirm}), 2 * margin + w,
                  panelTop + 16);

    label("view 2x (User Presets; Export... and a bin held down)", margin, viewsTop - 2);
    g.drawImageAt(viewPreview2x(pictures, sketch, State{true, {"pm_export", "pm_delete"}, Dialog::none}),
                  margin, viewsTop + 16);
    label("view 2x, saving under a new name (Save held down)", 2 * margin + viewWidth, viewsTop - 2);
    g.drawImageAt(viewPreview2x(pictures, sketch, State{true, {"pm_dialog_save"}, Dialog::saveAs}),
                  2 * margin + viewWidth, viewsTop + 16);
    const int barX = 3 * margin + 2 * viewWidth;
    int barY = viewsTop;
    for (int scale : {1, 2})
        for (bool previousUsable : {true, false})
        {
            label(juce::String("preset bar ") + juce::String(scale) + "x" +
                      (previousUsable ? "" : " (no previous preset)"),
                  barX, barY - 2);
            const auto bar = presetBarPreview(pictures, sketch, scale, previousUsable);
            g.drawImageAt(bar, barX, barY + 16);
            barY += bar.getHeight() + 16 + 24;
        }
    for (const auto& c : panelCells)
    {
        const auto& p = *c.picture;
        const auto image = render(p, 2);
        g.setColour(groundOf(p.name));
        g.fillRect(c.x, c.y, image.getWidth() + 12, image.getHeight() + 12);
        g.drawImageAt(image, c.x + 6, c.y + 6);
        label(fileName(p, 2).upToLastOccurrenceOf(".", false, false) + "  " + juce::String(image.getWidth()) +
                  " x " + juce::String(image.getHeight()),
              c.x, c.y + image.getHeight() + 12 + 6);
    }
    return sheet;
}
} // namespace artwork
