/*
 * Paints a fully opaque box with centred text and leaves the fading to the component's alpha. Each
 * fadeStep moves the stored fade one step towards its end and hands it to setAlpha.
 */
#include "OMChangeView.h"

#include "SharedFontSet.h"

OMChangeView::OMChangeView()
{
    setInterceptsMouseClicks(false, false);
    setAlpha(fade);
}

void OMChangeView::setText(const juce::String& newText)
{
    text = newText;
    repaint();
}

void OMChangeView::fadeStep()
{
    if (shown)
    {
        // From 0, twelve steps give about 0.96 and the thirteenth is cut to 1.
        fade = fade + 0.08f;
        if (fade > 1.0f)
            fade = 1.0f;
    }
    else
    {
        // At rest: no alpha change, so no repaint.
        if (fade == 0.0f)
            return;
        fade = fade - 0.08f;
        // Landing on exactly 0 is what lets the equality test above detect rest.
        if (fade < 0.0f)
            fade = 0.0f;
    }
    setAlpha(fade);
}

void OMChangeView::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour::fromFloatRGBA(0.15f, 0.15f, 0.17f, 1.0f));

    const auto ink = juce::Colours::white.withAlpha(0.75f);
    g.setColour(ink);
    g.drawRect(getLocalBounds().toFloat(), 1.0f);

    if (auto* fonts = SharedFontSet::get())
    {
        fonts->firstFont.setHeight(12.0f);
        g.setFont(fonts->firstFont);
    }
    g.drawText(text, getLocalBounds(), juce::Justification::centred, true);
}
