#include "Artwork.h"

#include "PilkEditorLayout.h"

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
juce::Font font(const juce::Typeface::Ptr& typeface, float height, float kerning)
{
    return juce::Font(typeface).withHeight(height).withExtraKerningFactor(kerning);
}

namespace
{
using juce::Colour;
using juce::Graphics;
using juce::Path;
using juce::Rectangle;

constexpr float pi = juce::MathConstants<float>::pi;

using Paint = decltype(Picture::paint);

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

// The controls the background's captions, dials and legends are painted around, where the
// editor puts them.
struct Control
{
    const char* caption;
    Rectangle<float> area;
};

const Control bassKnob{"BASS", pilklayout::bassKnob.toFloat()};
const Control midKnob{"MID", pilklayout::midKnob.toFloat()};
const Control trebleKnob{"TREBLE", pilklayout::trebleKnob.toFloat()};
const Control mixKnob{"MIX", pilklayout::mixKnob.toFloat()};
const Control makeUpKnob{"MAKE-UP", pilklayout::makeUpKnob.toFloat()};
const Control bypassSwitch{"BYPASS", pilklayout::bypassSwitch.toFloat()};
const Control lookaheadSwitch{"LOOKAHEAD", pilklayout::lookaheadSwitch.toFloat()};
const Control attackSwitch{"ATTACK", pilklayout::attackSwitch.toFloat()};
const Control ratioSwitch{"RATIO", pilklayout::ratioSwitch.toFloat()};
const Control releaseSwitch{"RELEASE", pilklayout::releaseSwitch.toFloat()};
const Control maximizeSwitch{"MAXIMIZE", pilklayout::maximizeSwitch.toFloat()};
const Control brickwallSwitch{"BRICKWALL", pilklayout::brickwallSwitch.toFloat()};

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

// Ticks along the knob's 270 degrees of travel, the ends and the centre a little longer. They are
// spaced in single precision: the knob's own angles for 0, 0.1, ... 1 (knobAngle) lie within a
// millionth of a radian of them, but would move pixels of the make-up plate's 2x picture.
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

// Centre height of the LED that first lights at a level, in background pixels.
float meterY(float levelDb)
{
    const float i = juce::jlimit(0.0f, (float)(pilklayout::meterLeds - 1),
                                 pilklayout::ledsLitBy(levelDb, pilklayout::meterLeds));
    return pilklayout::ledArea(pilklayout::inputMeterLeft.toFloat(), i, pilklayout::ledSize,
                               pilklayout::meterLeds)
        .getCentreY();
}

void meterWell(Graphics& g, const Typefaces& tf, const Rectangle<int>& area, const char* caption,
               bool scaleOnLeft)
{
    const auto r = area.toFloat();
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
    const float w = (float)pilklayout::designWidth, h = (float)pilklayout::designHeight;

    // Panel.
    g.setGradientFill(juce::ColourGradient(panelTop, 0, 0, panelBottom, 0, h, false));
    g.fillRect(Rectangle<float>(0, 0, w, h));
    paintPanelTexture(g, scale, pilklayout::designWidth, pilklayout::designHeight);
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
    const auto groupTitle = [&](const char* title, const Rectangle<int>& area)
    {
        const auto box = area.toFloat();
        const auto f = font(tf.semiBold, 7.5f, 0.3f);
        const float textWidth = f.getStringWidthFloat(title) + 12;
        const float x = box.getX(), width = box.getWidth(), side = (width - textWidth) * 0.5f;
        groove({x, box.getY() + 4, side, 1});
        groove({x + width - side, box.getY() + 4, side, 1});
        text(g, title, f, softInk, box);
    };
    groupTitle("DYNAMICS", pilklayout::dynamicsTitle);
    groupTitle("TONE", pilklayout::toneTitle);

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
    recess(g, pilklayout::presetBar.toFloat().expanded(1.0f, 1.0f), 5.0f, Colour(0xfff6f5f1),
           Colour(0xffebeae5), 0.10f);

    // The display: a pale screen under the bars and the value outlines.
    const auto screenArea = pilklayout::screen.toFloat();
    const auto valueControlArea = pilklayout::valueControl.toFloat();
    recess(g, screenArea, 6.0f, screenTop, screenBottom, 0.16f);
    {
        Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(roundedRect(screenArea, 6.0f));
        const float centre = valueControlArea.getCentreY();
        g.setColour(ink.withAlpha(0.10f));
        g.fillRect(Rectangle<float>(screenArea.getX(), centre - 0.5f, screenArea.getWidth(), 1));

        // Where a press picks the next zone: the middle of each transition.
        const float x0 = valueControlArea.getX();
        const auto zones = pilklayout::valueZones(valueControlArea.getWidth());
        for (float boundary : {zones.leftBoundary(), zones.rightBoundary()})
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
    meterWell(g, tf, pilklayout::inputMeterWell, "IN", true);
    meterWell(g, tf, pilklayout::outputMeterWell, "OUT", false);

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
        text(g, bypassSwitch.caption, font(tf.semiBold, 7.5f, 0.12f), ink,
             {c.x - 20, bypassSwitch.area.getBottom() + 3.5f, 40, 8});
    }

    // Make-up: the knob's dial is on its back plate, which the editor dims while Maximize
    // sets the make-up itself; the caption stays, under the plate.
    const auto plate = pilklayout::makeUpPlate.toFloat();
    captionBelow(
        g, tf, {makeUpKnob.caption, makeUpKnob.area.withY(plate.getY()).withHeight(plate.getHeight())}, 3.0f);
}

void paintMakeUpBack(Graphics& g, const Typefaces& tf)
{
    // The knob's centre on the plate.
    const auto centre = makeUpKnob.area.getCentre() - pilklayout::makeUpPlate.toFloat().getPosition();
    const float cx = centre.x, cy = centre.y;
    g.setColour(ink.withAlpha(0.14f));
    g.fillPath(circle(cx, cy, 19.5f));
    g.setColour(juce::Colours::white.withAlpha(0.5f));
    g.drawEllipse(cx - 19.5f, cy - 19.0f, 39, 39, 0.8f);
    dialTicks(g, cx, cy, 20.5f, 22.0f, ink.withAlpha(0.75f), false);

    // The travel, as an accent arc outside the ticks.
    Path arc;
    arc.addCentredArc(cx, cy, 24.2f, 24.2f, 0, pilklayout::knobAngle(0.0f), pilklayout::knobAngle(1.0f),
                      true);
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

// The preset panel's overlay is the editor's dark side, like the value pop-up: a near-black
// plate over the dimmed panel, light grey captions, and colour only where a button is held
// down or means something (the dialogs' answers, the bin). All its pictures are 2x pictures that
// the panel draws at half size; they are painted here in those half-size coordinates.
const Colour overlayLabel(0xffbbbbbb);
const Colour dialogRed(0xffbf4038);
const Colour dialogGreen(0xff3f9150);
const Colour dialogOlive(0xff86843a);

// The outline of a line of text as it would be drawn with its baseline at y = 0.
Rectangle<float> inkBounds(const juce::Font& f, const juce::String& s)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(f, s, 0, 0);
    Path outline;
    glyphs.createPath(outline);
    return outline.getBounds();
}

// Draws a line of text whose capitals are centred vertically on centreY, starting at x (or
// centred on x when centred is set) by its ink rather than its advance, so that the small
// texts of these pictures sit exactly where they are meant to.
void inkText(Graphics& g, const juce::String& s, const juce::Font& f, Colour c, float x, float centreY,
             bool centred)
{
    const auto caps = inkBounds(f, "H");
    const auto ink = inkBounds(f, s);
    const float left = centred ? x - ink.getWidth() * 0.5f : x;
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(f, s, left - ink.getX(), centreY - caps.getCentreY());
    g.setColour(c);
    glyphs.draw(g);
}

// The captions over the lists and the name field: small light capitals, tracked like the
// editor's own captions, flush with the left edge of what they name.
void paintOverlayCaption(Graphics& g, const Typefaces& tf, const char* caption, float height)
{
    inkText(g, caption, font(tf.semiBold, 8.6f, 0.06f), overlayLabel, 0, height * 0.5f, false);
}

// The preset bar stretches its 52 x 44 arrow pictures to 26 x 26 and centres them on 23 x 23
// buttons at the ends of the light bar, so the chevron is drawn in that square (squeezed into
// the picture here, stretched back by the bar) and kept well inside the button. It is in the
// black of the preset name beside it; unusable, it fades to a trace.
void paintPresetArrow(Graphics& g, bool pointsLeft, bool usable)
{
    Graphics::ScopedSaveState state(g);
    g.addTransform(juce::AffineTransform::scale(1.0f, 22.0f / 26.0f));
    const float cx = pointsLeft ? 13.6f : 12.4f, cy = 13, reach = pointsLeft ? -2.2f : 2.2f;
    Path chevron;
    chevron.startNewSubPath(cx - reach, cy - 4.4f);
    chevron.lineTo(cx + reach, cy);
    chevron.lineTo(cx - reach, cy + 4.4f);
    g.setColour(juce::Colours::black.withAlpha(usable ? 0.8f : 0.2f));
    g.strokePath(chevron,
                 juce::PathStrokeType(1.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

// The waste bin of a user preset's row, drawn at 18 x 18 at the row's right end, over the list
// plate or the selected row's lighter grey. Its straight edges lie on whole pixels of the 1x
// drawing, so it stays crisp at both scales; the slits are cut out, so the row shows through.
void paintBin(Graphics& g, Colour c)
{
    g.setColour(c);
    Path handle;
    handle.startNewSubPath(7.5f, 4.5f);
    handle.lineTo(7.5f, 3.5f);
    handle.lineTo(10.5f, 3.5f);
    handle.lineTo(10.5f, 4.5f);
    g.strokePath(handle,
                 juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.fillRoundedRectangle(Rectangle<float>(4, 4.5f, 10, 1.5f), 0.5f);

    Path body;
    body.startNewSubPath(5, 7);
    body.lineTo(13, 7);
    body.lineTo(12.4f, 14.3f);
    body.quadraticTo(12.35f, 15, 11.65f, 15);
    body.lineTo(6.35f, 15);
    body.quadraticTo(5.65f, 15, 5.6f, 14.3f);
    body.closeSubPath();
    for (float x : {6.5f, 8.5f, 10.5f})
        body.addRectangle(x, 8.5f, 1, 5);
    body.setUsingNonZeroWinding(false);
    g.fillPath(body);
}

enum class Look
{
    normal,
    pressed,
    greyed
};

enum class Icon
{
    plus,
    check,
    arrowIn,
    arrowOut
};

// The icons of the button row, stroked in a 9 x 9 box whose corner lies on a whole pixel, so that
// their straight lines fall on whole pixels of the 1x drawing.
void paintIcon(Graphics& g, Icon icon, Rectangle<float> box, Colour c)
{
    const float l = box.getX(), t = box.getY(), r = box.getRight(), b = box.getBottom();
    const float cx = box.getCentreX(), cy = box.getCentreY();
    Path p;
    const auto tray = [&]
    {
        p.startNewSubPath(l + 0.5f, t + 4.5f);
        p.lineTo(l + 0.5f, b - 0.5f);
        p.lineTo(r - 0.5f, b - 0.5f);
        p.lineTo(r - 0.5f, t + 4.5f);
    };
    const auto arrow = [&](float from, float to)
    {
        const float head = to > from ? -2.5f : 2.5f;
        p.startNewSubPath(cx, from);
        p.lineTo(cx, to);
        p.startNewSubPath(cx - 2.5f, to + head);
        p.lineTo(cx, to);
        p.lineTo(cx + 2.5f, to + head);
    };
    switch (icon)
    {
    case Icon::plus:
        p.startNewSubPath(cx, t + 0.5f);
        p.lineTo(cx, b - 0.5f);
        p.startNewSubPath(l + 0.5f, cy);
        p.lineTo(r - 0.5f, cy);
        break;
    case Icon::check:
        p.startNewSubPath(l + 0.5f, cy + 0.2f);
        p.lineTo(l + 3.4f, b - 1.2f);
        p.lineTo(r - 0.5f, t + 1.3f);
        break;
    case Icon::arrowIn:
        tray();
        arrow(t - 0.5f, t + 5.5f);
        break;
    case Icon::arrowOut:
        tray();
        arrow(t + 5.5f, t - 0.5f);
        break;
    }
    g.setColour(c);
    g.strokePath(p, juce::PathStrokeType(1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

// A button of the row across the header bar: a dark key with its icon and caption in the
// captions' grey. Pressed, it sinks into the bar and its icon lights in the editor's accent
// colour; greyed, its outline, icon and caption fade into the key.
void paintRowButton(Graphics& g, const Typefaces& tf, float w, float h, const char* caption, Icon icon,
                    Look look)
{
    const Rectangle<float> body(0.5f, 0.5f, w - 1, h - 1);
    const float radius = 3;
    const auto shape = roundedRect(body, radius);
    if (look == Look::pressed)
    {
        fillVertical(g, shape, Colour(0xff0c0c0c), Colour(0xff151515));
        innerShadow(g, shape, 0.5f);
        g.setColour(Colour(0xff2e2e2e));
        g.strokePath(shape, juce::PathStrokeType(1.0f));
    }
    else
    {
        fillVertical(g, shape, Colour(0xff2d2d2d), Colour(0xff242424));
        g.setColour(look == Look::greyed ? Colour(0xff303030) : Colour(0xff3a3a3a));
        g.strokePath(shape, juce::PathStrokeType(1.0f));
        g.setColour(juce::Colours::white.withAlpha(look == Look::greyed ? 0.03f : 0.06f));
        g.fillRect(
            Rectangle<float>(body.getX() + radius, body.getY() + 0.5f, body.getWidth() - 2 * radius, 0.5f));
    }

    const auto f = font(tf.semiBold, 12.0f, 0.02f);
    const Colour textColour = look == Look::greyed    ? Colour(0xff5a5a5a)
                              : look == Look::pressed ? Colour(0xffeeeeee)
                                                      : overlayLabel;
    const Colour iconColour = look == Look::greyed    ? Colour(0xff5a5a5a)
                              : look == Look::pressed ? accent
                                                      : overlayLabel;
    const float iconSize = 9, gap = 4.5f;
    const float textWidth = inkBounds(f, caption).getWidth();
    const float left = std::round((w - (iconSize + gap + textWidth)) * 0.5f);
    const float cy = h * 0.5f;
    paintIcon(g, icon, {left, std::round(cy - iconSize * 0.5f), iconSize, iconSize}, iconColour);
    inkText(g, caption, f, textColour, left + iconSize + gap, cy, false);
}

// A button of the dialogs: a coloured key with a white caption. Pressed, it darkens and sinks;
// greyed, it loses its colour.
void paintDialogButton(Graphics& g, const Typefaces& tf, float w, float h, const char* caption, Colour base,
                       Look look)
{
    const Rectangle<float> body(0.5f, 0.5f, w - 1, h - 1);
    const float radius = 3;
    const auto shape = roundedRect(body, radius);
    const Colour face = look == Look::greyed ? Colour(0xff474747) : base;
    if (look == Look::pressed)
    {
        fillVertical(g, shape, face.darker(0.45f), face.darker(0.3f));
        innerShadow(g, shape, 0.35f);
    }
    else
    {
        fillVertical(g, shape, face.brighter(0.08f), face.darker(0.12f));
        g.setColour(juce::Colours::white.withAlpha(look == Look::greyed ? 0.06f : 0.18f));
        g.fillRect(
            Rectangle<float>(body.getX() + radius, body.getY() + 0.5f, body.getWidth() - 2 * radius, 0.5f));
    }
    g.setColour(face.darker(0.6f).withAlpha(0.8f));
    g.strokePath(shape, juce::PathStrokeType(1.0f));

    const Colour textColour = look == Look::greyed    ? Colour(0xff858585)
                              : look == Look::pressed ? juce::Colours::white.withAlpha(0.85f)
                                                      : juce::Colours::white;
    inkText(g, caption, font(tf.semiBold, 12.0f, 0.02f), textColour, w * 0.5f, h * 0.5f, true);
}

// The overlay's plate. The nine pieces are windows onto one small plate of 64 x 64 pixels: the
// corners show its corners, the edges the middle of its sides, where every row (or column) is
// the same, so the view can stretch them to any size and the seams meet exactly.
constexpr float plateSize = 64;
constexpr float plateInset = 11, plateRadius = 3;

// The shadow is cast by the plate dropped by 3 pixels and blurred over 8 pixels each way, so it
// reaches 5 pixels above the plate, 8 beside it and 11 below it, and at the plate's edge is about
// 11 % black above, 23 % beside and 36 % below. The caster's corners are rounded by only 2 pixels
// so that its straight sides, and with them the shadow of the edge pieces, begin inside the
// corner pieces.
constexpr float shadowDrop = 3, shadowReach = 8, shadowRadius = 2, shadowPeak = 0.47f;

float plateShadow(float x, float y)
{
    const float half = (plateSize - 2 * plateInset) * 0.5f - shadowRadius;
    const float qx = std::abs(x - plateSize * 0.5f) - half;
    const float qy = std::abs(y - (plateSize * 0.5f + shadowDrop)) - half;
    const float outside = std::hypot(juce::jmax(qx, 0.0f), juce::jmax(qy, 0.0f)) +
                          juce::jmin(juce::jmax(qx, qy), 0.0f) - shadowRadius;
    const float t = juce::jlimit(0.0f, 1.0f, (shadowReach - outside) / (2 * shadowReach));
    return shadowPeak * t * t * (3 - 2 * t);
}

bool onPlate(float x, float y)
{
    const float half = (plateSize - 2 * plateInset) * 0.5f - plateRadius;
    const float qx = juce::jmax(std::abs(x - plateSize * 0.5f) - half, 0.0f);
    const float qy = juce::jmax(std::abs(y - plateSize * 0.5f) - half, 0.0f);
    return qx * qx + qy * qy < plateRadius * plateRadius;
}

// column and row: 0 for the left or top, 1 for the middle, 2 for the right or bottom. Plate and
// shadow are computed pixel by pixel at the picture's own resolution, the plate's coverage from
// 8 x 8 samples per pixel, so that every pixel inside the plate is exactly the plate's colour
// and every pixel beyond the shadow exactly clear.
void paintPlatePiece(Graphics& g, float scale, int column, int row)
{
    const auto origin = [](int k) {
        return k == 0 ? 0.0f : k == 1 ? (plateSize - 16) * 0.5f : plateSize - 16;
    };
    const float ox = origin(column), oy = origin(row);
    constexpr int samples = 8;

    const int n = juce::roundToInt(16 * scale);
    juce::Image piece(juce::Image::ARGB, n, n, true);
    {
        juce::Image::BitmapData pixels(piece, juce::Image::BitmapData::writeOnly);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                const float x = ox + (float)i / scale, y = oy + (float)j / scale;
                int covered = 0;
                for (int sy = 0; sy < samples; ++sy)
                    for (int sx = 0; sx < samples; ++sx)
                        covered += onPlate(x + ((float)sx + 0.5f) / (samples * scale),
                                           y + ((float)sy + 0.5f) / (samples * scale));
                const float shadow = plateShadow(x + 0.5f / scale, y + 0.5f / scale);
                const float coverage = (float)covered / (samples * samples);
                pixels.setPixelColour(
                    i, j,
                    juce::Colours::black.withAlpha(shadow).overlaidWith(overlayPlate.withAlpha(coverage)));
            }
    }
    Graphics::ScopedSaveState state(g);
    g.addTransform(juce::AffineTransform::scale(1.0f / scale));
    g.drawImageAt(piece, 0, 0);
}

// Each picture has the size of what the editor draws it into: the design, the make-up plate, a
// knob, a switch, an LED (the two-way switches share one size, and so do the three-way ones).
std::vector<Picture> editorPictures(const Typefaces& tf)
{
    const Colour pointer(0xfff3f1eb);
    const auto fills = [](const char* name, const Rectangle<int>& area, Paint paint) {
        return Picture{name, area.getWidth(), area.getHeight(), std::move(paint)};
    };
    const Rectangle<int> led(0, 0, (int)pilklayout::ledSize, (int)pilklayout::ledSize);
    return {
        fills("main", {pilklayout::designWidth, pilklayout::designHeight},
              [tf](Graphics& g, float s) { paintMain(g, s, tf); }),
        fills("knob_makeup_back", pilklayout::makeUpPlate,
              [tf](Graphics& g, float) { paintMakeUpBack(g, tf); }),
        fills("knob_bass", pilklayout::bassKnob, [pointer](Graphics& g, float) { paintKnob(g, pointer); }),
        fills("knob_mid", pilklayout::midKnob, [pointer](Graphics& g, float) { paintKnob(g, pointer); }),
        fills("knob_treble", pilklayout::trebleKnob,
              [pointer](Graphics& g, float) { paintKnob(g, pointer); }),
        fills("knob_mix", pilklayout::mixKnob,
              [](Graphics& g, float) { paintKnob(g, accent.brighter(0.1f)); }),
        fills("knob_makeup_front", pilklayout::makeUpKnob,
              [](Graphics& g, float) { paintKnob(g, accent.brighter(0.1f)); }),
        fills("ds_1", pilklayout::lookaheadSwitch, [tf](Graphics& g, float) { paintTwoWay(g, tf, false); }),
        fills("ds_2", pilklayout::lookaheadSwitch, [tf](Graphics& g, float) { paintTwoWay(g, tf, true); }),
        fills("ms_1", pilklayout::attackSwitch, [](Graphics& g, float) { paintThreeWay(g, 0); }),
        fills("ms_2", pilklayout::attackSwitch, [](Graphics& g, float) { paintThreeWay(g, 1); }),
        fills("ms_3", pilklayout::attackSwitch, [](Graphics& g, float) { paintThreeWay(g, 2); }),
        fills("btn_bypass", pilklayout::bypassSwitch, [](Graphics& g, float) { paintBypass(g, false); }),
        fills("btn_bypass_active", pilklayout::bypassSwitch,
              [](Graphics& g, float) { paintBypass(g, true); }),
        fills("meter_led_green", led, [](Graphics& g, float) { paintLed(g, Colour(0xff4fd35f), true); }),
        fills("meter_led_yellow", led, [](Graphics& g, float) { paintLed(g, Colour(0xfff5c836), true); }),
        fills("meter_led_red", led, [](Graphics& g, float) { paintLed(g, Colour(0xfff2493a), true); }),
        fills("meter_led_off", led, [](Graphics& g, float) { paintLed(g, Colour(0xff393c41), false); }),
    };
}

// The preset panel's pictures, at 2x only; sizes are the half sizes the panel draws them at.
std::vector<Picture> panelPictures(const Typefaces& tf)
{
    constexpr auto only2x = Resolutions::doubleOnly;
    const auto arrow = [](bool left, bool usable)
    { return [left, usable](Graphics& g, float) { paintPresetArrow(g, left, usable); }; };
    const auto bin = [](Colour c) { return [c](Graphics& g, float) { paintBin(g, c); }; };
    const auto rowButton = [tf](float w, const char* caption, Icon icon, Look look)
    { return [=](Graphics& g, float) { paintRowButton(g, tf, w, 24, caption, icon, look); }; };
    const auto dialogButton = [tf](float w, const char* caption, Colour base, Look look)
    { return [=](Graphics& g, float) { paintDialogButton(g, tf, w, 24, caption, base, look); }; };
    const auto caption = [tf](const char* text)
    { return [=](Graphics& g, float) { paintOverlayCaption(g, tf, text, 7); }; };
    const auto plate = [](int column, int row)
    { return [=](Graphics& g, float s) { paintPlatePiece(g, s, column, row); }; };
    const auto normal = Look::normal, pressed = Look::pressed, greyed = Look::greyed;

    return {
        {"button_preset_left", 26, 22, arrow(true, true), only2x},
        {"button_preset_left_disabled", 26, 22, arrow(true, false), only2x},
        {"button_preset_right", 26, 22, arrow(false, true), only2x},
        {"button_preset_right_disabled", 26, 22, arrow(false, false), only2x},
        {"pm_delete", 18, 18, bin(Colour(0xffb86b64)), only2x},
        {"pm_delete_down", 18, 18, bin(Colour(0xfff2493a)), only2x},
        {"pm_saveas", 72, 24, rowButton(72, "Save as...", Icon::plus, normal), only2x},
        {"pm_saveas_down", 72, 24, rowButton(72, "Save as...", Icon::plus, pressed), only2x},
        {"pm_save", 53, 24, rowButton(53, "Save", Icon::check, normal), only2x},
        {"pm_save_down", 53, 24, rowButton(53, "Save", Icon::check, pressed), only2x},
        {"pm_save_disabled", 53, 24, rowButton(53, "Save", Icon::check, greyed), only2x},
        {"pm_load", 60, 24, rowButton(60, "Load...", Icon::arrowIn, normal), only2x},
        {"pm_load_down", 60, 24, rowButton(60, "Load...", Icon::arrowIn, pressed), only2x},
        {"pm_export", 68, 24, rowButton(68, "Export...", Icon::arrowOut, normal), only2x},
        {"pm_export_down", 68, 24, rowButton(68, "Export...", Icon::arrowOut, pressed), only2x},
        {"pm_label_presetname", 53, 7, caption("PRESET NAME"), only2x},
        {"pm_dialog_cancel", 48, 24, dialogButton(48, "Cancel", dialogRed, normal), only2x},
        {"pm_dialog_cancel_down", 48, 24, dialogButton(48, "Cancel", dialogRed, pressed), only2x},
        {"pm_dialog_save", 56, 24, dialogButton(56, "Save", dialogGreen, normal), only2x},
        {"pm_dialog_save_down", 56, 24, dialogButton(56, "Save", dialogGreen, pressed), only2x},
        {"pm_dialog_save_disabled", 56, 24, dialogButton(56, "Save", dialogGreen, greyed), only2x},
        {"pm_dialog_overwrite", 56, 24, dialogButton(56, "Overwrite", dialogOlive, normal), only2x},
        {"pm_dialog_overwrite_down", 56, 24, dialogButton(56, "Overwrite", dialogOlive, pressed), only2x},
        {"pm_dialog_delete", 48, 24, dialogButton(48, "Delete", dialogGreen, normal), only2x},
        {"pm_dialog_delete_down", 48, 24, dialogButton(48, "Delete", dialogGreen, pressed), only2x},
        {"pm_plate_topleft", 16, 16, plate(0, 0), only2x},
        {"pm_plate_top", 16, 16, plate(1, 0), only2x},
        {"pm_plate_topright", 16, 16, plate(2, 0), only2x},
        {"pm_plate_right", 16, 16, plate(2, 1), only2x},
        {"pm_plate_bottomright", 16, 16, plate(2, 2), only2x},
        {"pm_plate_bottom", 16, 16, plate(1, 2), only2x},
        {"pm_plate_bottomleft", 16, 16, plate(0, 2), only2x},
        {"pm_plate_left", 16, 16, plate(0, 1), only2x},
        {"pm_plate_centre", 16, 16, plate(1, 1), only2x},
        {"pm_label_category", 41, 7, caption("CATEGORY"), only2x},
        {"pm_label_preset", 30, 7, caption("PRESET"), only2x},
    };
}
} // namespace

std::vector<Picture> allPictures(const Typefaces& tf)
{
    auto pictures = editorPictures(tf);
    for (auto& p : panelPictures(tf))
        pictures.push_back(std::move(p));
    return pictures;
}

std::vector<int> scalesOf(const Picture& picture)
{
    if (picture.resolutions == Resolutions::doubleOnly)
        return {2};
    return {1, 2};
}

juce::String fileName(const Picture& picture, int scale)
{
    return juce::String(picture.name) + (scale == 2 ? "2x" : "") + ".png";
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
} // namespace artwork
