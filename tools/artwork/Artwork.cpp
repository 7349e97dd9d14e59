#include "Artwork.h"

#include <cmath>

// Every picture is painted in 1x coordinates; the 2x pictures go through a scaling transform,
// so curves, text and edges are rendered at full resolution instead of being scaled up.
//
// The look: a light, warm grey panel with dark captions (the editor draws its own text and the
// bar display in black over it), recessed dark wells for the LEDs, a pale recessed screen for
// the display, graphite knobs with a bright pointer and one orange accent for everything that
// is switched on.

namespace artwork
{
namespace
{
using juce::Colour;
using juce::Graphics;
using juce::Path;
using juce::Rectangle;

constexpr float pi = juce::MathConstants<float>::pi;

// Palette.
const Colour panelTop(0xffe6e4de);
const Colour panelBottom(0xffd2cfc7);
const Colour ink(0xff2a2c30);
const Colour softInk(0xff63666c);
const Colour screenTop(0xfff0f1ec);
const Colour screenBottom(0xffe3e5df);
const Colour well(0xff1d1f22);
const Colour graphite(0xff2f3236);
const Colour accent(0xffe8682c);
const Colour accentDeep(0xffc9521c);
const Colour thumbTop(0xfff7f6f2);
const Colour thumbBottom(0xffcdcac2);

// Where the editor puts its children, in 1x pixels of the background.
const Rectangle<float> valueControlArea(138, 35, 748, 215);
const Rectangle<float> screenArea(133, 40, 758, 212); // below the preset bar; holds all the outlines reach
const Rectangle<float> presetBarArea(387, 13, 247, 23);
const Rectangle<float> makeUpPlateArea(932, 149, 64, 66);
constexpr float meterTop = 54, meterHeight = 177;
constexpr int meterLeds = 34;

struct Control
{
    const char* caption;
    Rectangle<float> area;
};

const Control bassKnob{"BASS", {620, 275, 36, 36}};
const Control midKnob{"MID", {680, 275, 36, 36}};
const Control trebleKnob{"TREBLE", {740, 275, 36, 36}};
const Control mixKnob{"MIX", {40, 161, 36, 36}};
const Control makeUpKnob{"MAKE-UP", {953, 162, 36, 36}};
const Control bypassSwitch{"BYPASS", {8, 7, 34, 34}};
const Control lookaheadSwitch{"LOOKAHEAD", {29, 104, 56, 31}};
const Control attackSwitch{"ATTACK", {145, 278, 74, 31}};
const Control ratioSwitch{"RATIO", {250, 278, 74, 31}};
const Control releaseSwitch{"RELEASE", {355, 278, 74, 31}};
const Control maximizeSwitch{"MAXIMIZE", {943, 102, 56, 31}};
const Control brickwallSwitch{"BRICKWALL", {943, 278, 56, 31}};

juce::Font font(const juce::Typeface::Ptr& typeface, float height, float kerning = 0.0f)
{
    return juce::Font(typeface).withHeight(height).withExtraKerningFactor(kerning);
}

Path roundedRect(Rectangle<float> r, float radius)
{
    Path p;
    p.addRoundedRectangle(r, radius);
    return p;
}

Path circle(float cx, float cy, float r)
{
    Path p;
    p.addEllipse(cx - r, cy - r, 2 * r, 2 * r);
    return p;
}

void fillVertical(Graphics& g, const Path& p, Colour top, Colour bottom)
{
    const auto b = p.getBounds();
    g.setGradientFill(juce::ColourGradient(top, 0, b.getY(), bottom, 0, b.getBottom(), false));
    g.fillPath(p);
}

// The shadow a raised edge casts into a recess, strongest under its top edge.
void innerShadow(Graphics& g, const Path& shape, float strength)
{
    Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(shape);
    for (int k = 0; k < 4; ++k)
    {
        g.setColour(juce::Colours::black.withAlpha(strength * (1.0f - (float)k * 0.24f)));
        Path shifted(shape);
        shifted.applyTransform(juce::AffineTransform::translation(0, 0.6f + (float)k * 0.55f));
        g.strokePath(shifted, juce::PathStrokeType(1.2f + (float)k * 1.1f));
    }
}

// A recess cut into the panel: dark rim above, light lip below.
void recess(Graphics& g, Rectangle<float> r, float radius, Colour top, Colour bottom, float shadow)
{
    g.setColour(juce::Colours::white.withAlpha(0.75f));
    g.fillPath(roundedRect(r.translated(0, 1.0f), radius));
    g.setColour(ink.withAlpha(0.45f));
    g.fillPath(roundedRect(r.expanded(0.5f), radius + 0.5f));
    const auto inside = roundedRect(r, radius);
    fillVertical(g, inside, top, bottom);
    innerShadow(g, inside, shadow);
}

void text(Graphics& g, const juce::String& s, const juce::Font& f, Colour c, Rectangle<float> box,
          juce::Justification j = juce::Justification::centred)
{
    g.setColour(c);
    g.setFont(f);
    g.drawText(s, box, j, false);
}

// Caption centred under a control.
void captionBelow(Graphics& g, const Typefaces& tf, const Control& c, float gap = 4.0f)
{
    const auto& a = c.area;
    text(g, c.caption, font(tf.semiBold, 9.5f, 0.12f), ink,
         {a.getCentreX() - 50, a.getBottom() + gap, 100, 10});
}

juce::Point<float> onDial(float cx, float cy, float radius, float angle)
{
    return {cx + radius * std::sin(angle), cy - radius * std::cos(angle)};
}

// Ticks along the knob's 270 degrees of travel, the ends and the centre a little longer.
void dialTicks(Graphics& g, float cx, float cy, float inner, float outer, Colour c, bool markCentre)
{
    for (int k = 0; k <= 10; ++k)
    {
        const float angle = -0.75f * pi + (float)k * 0.15f * pi;
        const bool major = k == 0 || k == 10 || (markCentre && k == 5);
        const float r2 = major ? outer + 1.5f : outer;
        g.setColour(c.withMultipliedAlpha(major ? 1.0f : 0.7f));
        g.drawLine(juce::Line<float>(onDial(cx, cy, inner, angle), onDial(cx, cy, r2, angle)),
                   major ? 1.2f : 1.0f);
    }
}

// The threshold at which the editor's LED column lights LED i (0 at the bottom).
float ledThreshold(float i)
{
    return std::sqrt(i / (float)meterLeds) * 105.0f - 100.0f;
}

// Centre height of the LED that first lights at a level, in background pixels.
float meterY(float levelDb)
{
    const float lit = levelDb - 2.0f;
    float i = (float)meterLeds * std::pow((lit + 100.0f) / 105.0f, 2.0f);
    i = juce::jlimit(0.0f, (float)(meterLeds - 1), i);
    const float spacing = (meterHeight - 4.0f) / (float)(meterLeds - 1);
    return meterTop + meterHeight - i * spacing - 2.0f;
}

void meterWell(Graphics& g, const Typefaces& tf, float x, const char* caption, bool scaleOnLeft)
{
    const Rectangle<float> r(x - 3, meterTop - 4, 16, meterHeight + 8);
    recess(g, r, 3.0f, well.brighter(0.08f), well, 0.35f);
    text(g, caption, font(tf.semiBold, 8.5f, 0.12f), ink, {r.getCentreX() - 20, r.getBottom() + 4, 40, 9});

    const auto numbers = font(tf.regular, 7.0f);
    for (float level : {0.0f, -6.0f, -12.0f, -24.0f, -48.0f})
    {
        const float y = meterY(level);
        const juce::String label = level == 0.0f ? "0" : juce::String((int)level);
        g.setColour(softInk);
        if (scaleOnLeft)
        {
            g.fillRect(Rectangle<float>(r.getX() - 4, y - 0.5f, 2.5f, 1.0f));
            text(g, label, numbers, softInk, {r.getX() - 26, y - 4, 21, 8},
                 juce::Justification::centredRight);
        }
        else
        {
            g.fillRect(Rectangle<float>(r.getRight() + 1.5f, y - 0.5f, 2.5f, 1.0f));
            text(g, label, numbers, softInk, {r.getRight() + 5, y - 4, 21, 8},
                 juce::Justification::centredLeft);
        }
    }
}

// Small position legends above a three-position switch.
void positionLegends(Graphics& g, const Typefaces& tf, const Control& c, const char* a, const char* b,
                     const char* d)
{
    const char* names[3] = {a, b, d};
    const float cell = (c.area.getWidth() - 4) / 3.0f;
    for (int k = 0; k < 3; ++k)
        text(g, names[k], font(tf.semiBold, 7.0f, 0.08f), softInk,
             {c.area.getX() + 2 + cell * (float)k, c.area.getY() - 6, cell, 8});
}

void paintPanelTexture(Graphics& g, float scale, int width, int height)
{
    // Fine horizontal grain, drawn at the picture's own pixel resolution.
    const int w = juce::roundToInt((float)width * scale), h = juce::roundToInt((float)height * scale);
    juce::Image grain(juce::Image::ARGB, w, h, true);
    juce::Random random(0x5eed);
    {
        juce::Image::BitmapData pixels(grain, juce::Image::BitmapData::writeOnly);
        std::vector<float> streak((size_t)w);
        for (int y = 0; y < h; ++y)
        {
            const float row = random.nextFloat() - 0.5f;
            float drift = 0;
            for (int x = 0; x < w; ++x)
            {
                drift = drift * 0.97f + (random.nextFloat() - 0.5f) * 0.2f;
                const float v = row * 0.6f + drift + (random.nextFloat() - 0.5f) * 0.35f;
                const auto c = v > 0 ? juce::Colours::white.withAlpha(juce::jmin(1.0f, v) * 0.10f)
                                     : juce::Colours::black.withAlpha(juce::jmin(1.0f, -v) * 0.06f);
                pixels.setPixelColour(x, y, c);
            }
        }
    }
    Graphics::ScopedSaveState state(g);
    g.addTransform(juce::AffineTransform::scale(1.0f / scale));
    g.drawImageAt(grain, 0, 0);
}

void paintMain(Graphics& g, float scale, const Typefaces& tf)
{
    const float w = 1024, h = 335;

    // Panel.
    g.setGradientFill(juce::ColourGradient(panelTop, 0, 0, panelBottom, 0, h, false));
    g.fillRect(Rectangle<float>(0, 0, w, h));
    paintPanelTexture(g, scale, 1024, 335);
    g.setColour(juce::Colours::white.withAlpha(0.7f));
    g.fillRect(Rectangle<float>(0, 0, w, 1));
    g.setColour(juce::Colours::black.withAlpha(0.25f));
    g.fillRect(Rectangle<float>(0, h - 1, w, 1));
    g.setColour(juce::Colours::black.withAlpha(0.12f));
    g.fillRect(Rectangle<float>(0, 0, 1, h));
    g.fillRect(Rectangle<float>(w - 1, 0, 1, h));

    // Engraved lines that set the bottom row and the side columns off from the screen.
    const auto groove = [&](Rectangle<float> r)
    {
        g.setColour(juce::Colours::black.withAlpha(0.13f));
        g.fillRect(r);
        g.setColour(juce::Colours::white.withAlpha(0.55f));
        g.fillRect(r.translated(0, 1));
    };
    const auto groupTitle = [&](const char* title, float x, float width)
    {
        const auto f = font(tf.semiBold, 7.5f, 0.3f);
        const float textWidth = f.getStringWidthFloat(title) + 12;
        const float side = (width - textWidth) * 0.5f;
        groove({x, 262, side, 1});
        groove({x + width - side, 262, side, 1});
        text(g, title, f, softInk, {x, 258, width, 8});
    };
    groupTitle("DYNAMICS", 143, 290);
    groupTitle("TONE", 606, 184);

    // Product and maker.
    text(g, "PILKATOR", font(tf.semiBold, 18.0f, 0.16f), ink, {47, 9, 110, 20},
         juce::Justification::centredLeft);
    g.setColour(accent);
    g.fillRoundedRectangle(Rectangle<float>(48, 28.5f, 16, 2), 1.0f);
    text(g, "OSTERMYLE", font(tf.semiBold, 9.0f, 0.32f), softInk, {760, 12, 130, 12},
         juce::Justification::centredRight);
    text(g, "DYNAMICS COMPRESSOR", font(tf.regular, 7.5f, 0.2f), softInk.withAlpha(0.8f), {740, 22, 150, 8},
         juce::Justification::centredRight);

    // Slot for the preset bar, light so that its dark text reads.
    recess(g, presetBarArea.expanded(1.0f, 1.0f), 5.0f, Colour(0xfff6f5f1), Colour(0xffebeae5), 0.10f);

    // The display: a pale screen under the bars and the value outlines.
    recess(g, screenArea, 6.0f, screenTop, screenBottom, 0.16f);
    {
        Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(roundedRect(screenArea, 6.0f));
        const float centre = valueControlArea.getCentreY();
        g.setColour(ink.withAlpha(0.10f));
        g.fillRect(Rectangle<float>(screenArea.getX(), centre - 0.5f, screenArea.getWidth(), 1));

        // Where a press picks the next zone: the middle of each transition.
        const float x0 = valueControlArea.getX(), vw = valueControlArea.getWidth();
        for (float boundary : {vw * 0.25f + vw * 0.13f * 0.5f, vw * 0.75f - vw * 0.13f * 0.5f})
        {
            g.setColour(ink.withAlpha(0.09f));
            for (float y = screenArea.getY() + 8; y < screenArea.getBottom() - 8; y += 4)
                g.fillRect(Rectangle<float>(x0 + boundary - 0.5f, y, 1, 2));
        }

        // Level grid, faint, at quarters of the height.
        for (float f : {0.25f, 0.75f})
        {
            const float y = valueControlArea.getY() + valueControlArea.getHeight() * f;
            g.setColour(ink.withAlpha(0.045f));
            g.fillRect(Rectangle<float>(screenArea.getX(), y - 0.5f, screenArea.getWidth(), 1));
        }
    }

    // Meters.
    meterWell(g, tf, 110, "IN", true);
    meterWell(g, tf, 904, "OUT", false);

    // Dials around the knobs.
    for (const auto* knob : {&bassKnob, &midKnob, &trebleKnob})
    {
        const auto c = knob->area.getCentre();
        dialTicks(g, c.x, c.y, 20.5f, 23.0f, softInk, true);
        captionBelow(g, tf, *knob, 5.0f);
    }
    {
        const auto c = mixKnob.area.getCentre();
        dialTicks(g, c.x, c.y, 20.5f, 23.0f, softInk, false);
        captionBelow(g, tf, mixKnob, 5.0f);
        const auto small = font(tf.semiBold, 6.5f, 0.08f);
        text(g, "DRY", small, softInk, {c.x - 36, c.y + 18, 18, 7});
        text(g, "WET", small, softInk, {c.x + 18, c.y + 18, 18, 7});
    }

    // Switches.
    for (const auto* s :
         {&attackSwitch, &ratioSwitch, &releaseSwitch, &lookaheadSwitch, &maximizeSwitch, &brickwallSwitch})
        captionBelow(g, tf, *s, 3.0f);
    positionLegends(g, tf, attackSwitch, "FAST", "MED", "SLOW");
    positionLegends(g, tf, ratioSwitch, "LOW", "MED", "HIGH");
    positionLegends(g, tf, releaseSwitch, "FAST", "MED", "SLOW");

    // Bypass, with a ring on the panel around its button.
    {
        const auto c = bypassSwitch.area.getCentre();
        g.setColour(ink.withAlpha(0.18f));
        g.drawEllipse(Rectangle<float>(c.x - 18.5f, c.y - 18.5f, 37, 37), 1.0f);
        text(g, bypassSwitch.caption, font(tf.semiBold, 7.5f, 0.12f), ink, {c.x - 20, 44.5f, 40, 8});
    }

    // Make-up: the knob's dial is on its back plate, which the editor dims while Maximize
    // sets the make-up itself; the caption stays.
    captionBelow(g, tf, {makeUpKnob.caption, {953, 149, 36, 66}}, 3.0f);
}

void paintMakeUpBack(Graphics& g, const Typefaces& tf)
{
    const float cx = 39, cy = 31; // the knob's centre on the plate
    g.setColour(ink.withAlpha(0.14f));
    g.fillPath(circle(cx, cy, 19.5f));
    g.setColour(juce::Colours::white.withAlpha(0.5f));
    g.drawEllipse(cx - 19.5f, cy - 19.0f, 39, 39, 0.8f);
    dialTicks(g, cx, cy, 20.5f, 22.0f, ink.withAlpha(0.75f), false);

    // The travel, as an accent arc outside the ticks.
    Path arc;
    arc.addCentredArc(cx, cy, 24.2f, 24.2f, 0, -0.75f * pi, 0.75f * pi, true);
    g.setColour(accent.withAlpha(0.85f));
    g.strokePath(arc,
                 juce::PathStrokeType(1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto small = font(tf.semiBold, 6.5f, 0.05f);
    text(g, "0", small, softInk, {12, 52, 12, 8});
    text(g, "+20", small, softInk, {49, 52, 15, 8});
}

void paintKnob(Graphics& g, Colour pointer)
{
    const float c = 18;

    // Everything but the pointer is round: the whole picture turns with the value.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.35f), c, c,
                                           juce::Colours::black.withAlpha(0.0f), c + 18, c, true));
    g.fillPath(circle(c, c, 18));

    g.setColour(Colour(0xff232528));
    g.fillPath(circle(c, c, 16.2f));
    for (int k = 0; k < 40; ++k)
    {
        const float angle = (float)k * 2.0f * pi / 40.0f;
        g.setColour(Colour(0xff44474d));
        g.drawLine(juce::Line<float>(onDial(c, c, 14.2f, angle), onDial(c, c, 16.0f, angle)), 0.7f);
    }

    g.setGradientFill(juce::ColourGradient(Colour(0xff50545b), c, c, graphite, c + 13.5f, c, true));
    g.fillPath(circle(c, c, 13.6f));
    g.setColour(juce::Colours::white.withAlpha(0.12f));
    g.drawEllipse(c - 13.6f, c - 13.6f, 27.2f, 27.2f, 0.8f);
    g.setColour(juce::Colours::black.withAlpha(0.25f));
    g.drawEllipse(c - 9, c - 9, 18, 18, 0.6f);

    g.setColour(pointer);
    g.drawLine(juce::Line<float>(c, c - 5.0f, c, c - 15.2f), 2.4f);
    g.fillPath(circle(c, c - 15.2f, 1.2f));
    g.fillPath(circle(c, c - 5.0f, 1.2f));
}

void paintBypass(Graphics& g, bool active)
{
    const float c = 17;
    fillVertical(g, circle(c, c, 16.5f), Colour(0xfff3f2ee), Colour(0xffb9b6ae));
    g.setColour(ink.withAlpha(0.4f));
    g.drawEllipse(c - 16.5f, c - 16.5f, 33, 33, 0.8f);

    const auto face = circle(c, c, 13.0f);
    fillVertical(g, face, Colour(0xff4a4d53), Colour(0xff2a2c30));
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.drawEllipse(c - 13, c - 13, 26, 26, 0.8f);

    const Colour icon = active ? Colour(0xffff7140) : Colour(0xff9a9da3);
    if (active)
    {
        g.setGradientFill(
            juce::ColourGradient(accent.withAlpha(0.55f), c, c, accent.withAlpha(0.0f), c + 12, c, true));
        g.fillPath(face);
        g.setColour(accent);
        g.drawEllipse(c - 14.6f, c - 14.6f, 29.2f, 29.2f, 1.3f);
    }

    Path power;
    power.addCentredArc(c, c + 0.5f, 6.0f, 6.0f, 0, 0.22f * pi, 1.78f * pi, true);
    power.startNewSubPath(c, c - 7.0f);
    power.lineTo(c, c - 1.0f);
    g.setColour(icon);
    g.strokePath(power,
                 juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paintThumb(Graphics& g, Rectangle<float> r, float radius)
{
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.fillPath(roundedRect(r.translated(0, 1.0f), radius));
    fillVertical(g, roundedRect(r, radius), thumbTop, thumbBottom);
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.drawRoundedRectangle(r.reduced(0.6f), radius - 0.6f, 0.6f);
}

void paintTwoWay(Graphics& g, const Typefaces& tf, bool on)
{
    const Rectangle<float> slot(2, 4.5f, 52, 22);
    const auto slotPath = roundedRect(slot, 11);
    g.setColour(juce::Colours::white.withAlpha(0.7f));
    g.fillPath(roundedRect(slot.translated(0, 1), 11));
    if (on)
        fillVertical(g, slotPath, accent.brighter(0.15f), accentDeep);
    else
        fillVertical(g, slotPath, Colour(0xff3a3d42), Colour(0xff26282c));
    innerShadow(g, slotPath, 0.3f);

    const Rectangle<float> left(4.5f, 7, 24, 17), right(27.5f, 7, 24, 17);
    const auto label = font(tf.semiBold, 8.0f, 0.1f);
    if (on)
        text(g, "ON", label, juce::Colours::white, left.translated(0, 0.5f));
    else
        text(g, "OFF", label, Colour(0xff8f9298), right.translated(0, 0.5f));

    const auto thumb = on ? right : left;
    paintThumb(g, thumb, 8.5f);
    g.setColour(Colour(0xffa19e96));
    for (float dx : {-3.0f, 0.0f, 3.0f})
        g.fillRect(Rectangle<float>(thumb.getCentreX() + dx - 0.5f, thumb.getY() + 5, 1, 7));
}

void paintThreeWay(Graphics& g, int position)
{
    const Rectangle<float> slot(2, 4.5f, 70, 22);
    const auto slotPath = roundedRect(slot, 5);
    g.setColour(juce::Colours::white.withAlpha(0.7f));
    g.fillPath(roundedRect(slot.translated(0, 1), 5));
    fillVertical(g, slotPath, Colour(0xff3a3d42), Colour(0xff26282c));
    innerShadow(g, slotPath, 0.3f);

    const float cell = (slot.getWidth() - 4) / 3.0f;
    for (int k = 0; k < 3; ++k)
    {
        const Rectangle<float> r(slot.getX() + 2 + cell * (float)k, slot.getY() + 2, cell,
                                 slot.getHeight() - 4);
        if (k == position)
        {
            const auto thumb = r.reduced(1.0f, 0.5f);
            paintThumb(g, thumb, 3.5f);
            // The lit bar names the chosen position at a glance.
            const Rectangle<float> lamp(thumb.getCentreX() - 5, thumb.getY() + 3.5f, 10, 2.5f);
            g.setColour(accent.withAlpha(0.35f));
            g.fillRoundedRectangle(lamp.expanded(1.2f), 2.0f);
            g.setColour(accent);
            g.fillRoundedRectangle(lamp, 1.2f);
            g.setColour(Colour(0xffa19e96));
            g.fillRect(Rectangle<float>(thumb.getCentreX() - 4, thumb.getCentreY() + 2.5f, 8, 1));
        }
        else
        {
            g.setColour(Colour(0xff5d6066));
            g.fillPath(circle(r.getCentreX(), r.getCentreY(), 1.4f));
        }
        if (k > 0)
        {
            g.setColour(juce::Colours::black.withAlpha(0.35f));
            g.fillRect(Rectangle<float>(r.getX() - 0.5f, r.getY() + 3, 1, r.getHeight() - 6));
        }
    }
}

void paintLed(Graphics& g, Colour c, bool lit)
{
    g.setColour(lit ? c.darker(0.25f) : c);
    g.fillRoundedRectangle(Rectangle<float>(0, 0, 4, 4), 1.1f);
    g.setColour(lit ? c.brighter(0.5f) : c.brighter(0.25f));
    g.fillRect(Rectangle<float>(1, 1, 2, 2));
}
} // namespace

std::vector<Picture> allPictures(const Typefaces& tf)
{
    const Colour pointer(0xfff3f1eb);
    return {
        {"main", 1024, 335, [tf](Graphics& g, float s) { paintMain(g, s, tf); }},
        {"knob_makeup_back", 64, 66, [tf](Graphics& g, float) { paintMakeUpBack(g, tf); }},
        {"knob_bass", 36, 36, [pointer](Graphics& g, float) { paintKnob(g, pointer); }},
        {"knob_mid", 36, 36, [pointer](Graphics& g, float) { paintKnob(g, pointer); }},
        {"knob_treble", 36, 36, [pointer](Graphics& g, float) { paintKnob(g, pointer); }},
        {"knob_mix", 36, 36, [](Graphics& g, float) { paintKnob(g, accent.brighter(0.1f)); }},
        {"knob_makeup_front", 36, 36, [](Graphics& g, float) { paintKnob(g, accent.brighter(0.1f)); }},
        {"ds_1", 56, 31, [tf](Graphics& g, float) { paintTwoWay(g, tf, false); }},
        {"ds_2", 56, 31, [tf](Graphics& g, float) { paintTwoWay(g, tf, true); }},
        {"ms_1", 74, 31, [](Graphics& g, float) { paintThreeWay(g, 0); }},
        {"ms_2", 74, 31, [](Graphics& g, float) { paintThreeWay(g, 1); }},
        {"ms_3", 74, 31, [](Graphics& g, float) { paintThreeWay(g, 2); }},
        {"btn_bypass", 34, 34, [](Graphics& g, float) { paintBypass(g, false); }},
        {"btn_bypass_active", 34, 34, [](Graphics& g, float) { paintBypass(g, true); }},
        {"meter_led_green", 4, 4, [](Graphics& g, float) { paintLed(g, Colour(0xff4fd35f), true); }},
        {"meter_led_yellow", 4, 4, [](Graphics& g, float) { paintLed(g, Colour(0xfff5c836), true); }},
        {"meter_led_red", 4, 4, [](Graphics& g, float) { paintLed(g, Colour(0xfff2493a), true); }},
        {"meter_led_off", 4, 4, [](Graphics& g, float) { paintLed(g, Colour(0xff393c41), false); }},
    };
}

juce::Image render(const Picture& picture, int scale)
{
    juce::Image image(juce::Image::ARGB, picture.width * scale, picture.height * scale, true);
    Graphics g(image);
    g.setImageResamplingQuality(Graphics::highResamplingQuality);
    g.addTransform(juce::AffineTransform::scale((float)scale));
    picture.paint(g, (float)scale);
    return image;
}

namespace
{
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
    juce::Image image(juce::Image::ARGB, 1024, 335, true);
    Graphics g(image);
    const auto draw = [&](const char* name, Rectangle<float> area, float angle = 0.0f, float opacity = 1.0f)
    {
        const auto picture = render(*find(pictures, name), 1);
        g.setOpacity(opacity);
        g.drawImageTransformed(picture, juce::AffineTransform::rotation(angle, picture.getWidth() * 0.5f,
                                                                        picture.getHeight() * 0.5f)
                                            .translated(area.getX(), area.getY()));
    };
    const auto angle = [](float v) { return v * pi * 1.5f - 0.75f * pi; };

    draw("main", {0, 0, 1024, 335});
    draw("knob_makeup_back", makeUpPlateArea);
    draw("knob_bass", bassKnob.area, angle(0.5f));
    draw("knob_mid", midKnob.area, angle(0.62f));
    draw("knob_treble", trebleKnob.area, angle(0.35f));
    draw("knob_mix", mixKnob.area, angle(1.0f));
    draw("knob_makeup_front", makeUpKnob.area, angle(0.0f));
    draw("btn_bypass", bypassSwitch.area);
    draw("ds_2", lookaheadSwitch.area);
    draw("ms_1", attackSwitch.area);
    draw("ms_2", ratioSwitch.area);
    draw("ms_3", releaseSwitch.area);
    draw("ds_1", maximizeSwitch.area);
    draw("ds_2", brickwallSwitch.area);

    // LED columns at -1, -4, -14 and -9 dB.
    const float levels[4] = {-1.0f, -4.0f, -14.0f, -9.0f};
    const float xs[4] = {110, 115, 904, 909};
    for (int m = 0; m < 4; ++m)
    {
        const float spacing = (meterHeight - 4.0f) / (float)(meterLeds - 1);
        for (int i = 0; i < meterLeds; ++i)
        {
            const float t = ledThreshold((float)i);
            const bool lit = levels[m] - 2.0f > t;
            const char* name = !lit         ? "meter_led_off"
                               : t > -3.0f  ? "meter_led_red"
                               : t > -13.0f ? "meter_led_yellow"
                                            : "meter_led_green";
            draw(name, {xs[m], meterTop + meterHeight - (float)i * spacing - 4.0f, 4, 4});
        }
    }
    g.setOpacity(1.0f);

    // A sketch of the value outlines and bars, only to judge contrast on the screen.
    const auto& a = valueControlArea;
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    juce::Random random(7);
    for (float x = 0; x < a.getWidth(); x += 6)
    {
        const float v = std::abs(std::sin(x * 0.031f)) * 40.0f * random.nextFloat() + 1;
        g.fillRect(Rectangle<float>(a.getX() + x, a.getCentreY() - v * 0.5f, 1, v));
    }
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    Path outline;
    outline.startNewSubPath(a.getX(), a.getY() + 30);
    outline.lineTo(a.getX() + 187, a.getY() + 30);
    outline.cubicTo(a.getX() + 219, a.getY() + 30, a.getX() + 251, a.getY() + 60, a.getX() + 284,
                    a.getY() + 60);
    outline.lineTo(a.getX() + 464, a.getY() + 60);
    outline.cubicTo(a.getX() + 496, a.getY() + 60, a.getX() + 528, a.getY() + 20, a.getX() + 561,
                    a.getY() + 20);
    outline.lineTo(a.getRight(), a.getY() + 20);
    g.strokePath(outline, juce::PathStrokeType(1.0f));

    // The preset bar's text and the version label, as the editor draws them.
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.setFont(16.0f);
    g.drawText("Default", presetBarArea, juce::Justification::centred, true);
    g.setFont(11.0f);
    g.drawText("v2.0.3", Rectangle<float>(47, 32, 78, 14), juce::Justification::topLeft, false);
    return image;
}
} // namespace

juce::Image contactSheet(const std::vector<Picture>& pictures, const Typefaces& tf)
{
    constexpr int margin = 24, width = 2 * 1024 + 3 * margin;
    const auto labelFont = font(tf.regular, 13.0f);

    // Small pictures flow in rows below the two big ones.
    struct Cell
    {
        const Picture* picture;
        int x, y;
    };
    std::vector<Cell> cells;
    int x = margin, y = margin + 335 + 28 + 670 + 28 + margin, rowHeight = 0;
    for (const auto& p : pictures)
    {
        if (juce::String(p.name) == "main")
            continue;
        const int cellWidth = juce::jmax(3 * p.width + 16, 170);
        if (x + cellWidth > width - margin)
        {
            x = margin;
            y += rowHeight + 40;
            rowHeight = 0;
        }
        cells.push_back({&p, x, y});
        x += cellWidth + margin;
        rowHeight = juce::jmax(rowHeight, 2 * p.height);
    }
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
    label("main 1024 x 335", 2 * margin + 1024, margin - 2);
    g.drawImageAt(render(main, 1), 2 * margin + 1024, margin + 16);
    label("main2x 2048 x 670", margin, margin + 335 + 28 - 2);
    g.drawImageAt(render(main, 2), margin, margin + 335 + 28 + 16);

    for (const auto& c : cells)
    {
        const auto& p = *c.picture;
        g.drawImageAt(render(p, 1), c.x, c.y);
        g.drawImageAt(render(p, 2), c.x + p.width + 16, c.y);
        label(juce::String(p.name) + "  " + juce::String(p.width) + " x " + juce::String(p.height) + " / 2x",
              c.x, c.y + 2 * p.height + 6);
    }
    return sheet;
}
} // namespace artwork
