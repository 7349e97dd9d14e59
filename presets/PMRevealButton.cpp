/*
 * Draws the current preset's name over an optional background and reports clicks on the bar and
 * its arrows. A new preset comes in through setPreset, which also asks the delegate again which
 * arrows apply, so the delegate's own state must be up to date before that call. The bar never
 * changes the preset itself after a click; it waits to be given the new one.
 */
#include "PMRevealButton.h"

PMRevealButton::PMRevealButton(Delegate* newDelegate, PMStyle newStyle)
    : style(std::move(newStyle)), delegate(newDelegate)
{
    // Until the first setPreset the bar shows this name in the colour for a preset that is not
    // loaded.
    preset.valid = false;
    preset.name = "Unknown";

    // Without arrows the two buttons stay members but are never added as children, so they are not
    // seen or clicked, and the later calls on them need no check.
    if (style.hasArrows)
    {
        previousButton.setImages(style.prevNormal, style.prevDown, style.prevDisabled, this,
                                 style.arrowImageSize);
        nextButton.setImages(style.nextNormal, style.nextDown, style.nextDisabled, this,
                             style.arrowImageSize);
        addAndMakeVisible(previousButton);
        addAndMakeVisible(nextButton);
    }

    style.font.setHeight(style.fontHeight);
}

PMRevealButton::~PMRevealButton() = default;

void PMRevealButton::setPreset(PresetInfo newPreset)
{
    preset = std::move(newPreset);

    // With no delegate to ask, the arrows keep the state they had.
    if (delegate != nullptr)
    {
        const bool next = delegate->hasNext();
        const bool previous = delegate->hasPrevious();
        setArrowStates(previous, next);
    }

    repaint();
}

void PMRevealButton::setArrowStates(bool previousEnabled, bool nextEnabled)
{
    previousButton.setButtonEnabled(previousEnabled);
    nextButton.setButtonEnabled(nextEnabled);
}

void PMRevealButton::buttonClicked(PMSimpleButton* button)
{
    if (delegate == nullptr)
        return;
    if (button == &previousButton)
        delegate->previousClicked();
    else if (button == &nextButton)
        delegate->nextClicked();
}

void PMRevealButton::mouseDown(const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void PMRevealButton::mouseUp(const juce::MouseEvent& e)
{
    if (!pressed)
        return;
    // Cleared before the delegate is called, so a repaint during that call already shows the name
    // unpressed.
    pressed = false;

    if (e.x >= 0 && e.y >= 0 && e.x < getWidth() && e.y < getHeight() && delegate != nullptr)
    {
        const SafePointer<PMRevealButton> alive(this);
        delegate->revealClicked();
        // Opening the manager may destroy the bar, and the repaint below would then run on a dead
        // object.
        if (alive == nullptr)
            return;
    }

    // Also reached when the release was outside, to take back the pressed look.
    repaint();
}

void PMRevealButton::paint(juce::Graphics& g)
{
    if (style.background.isValid())
        g.drawImage(style.background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    // The colour has to be set before the opacity below, which alters the current colour; the
    // other way round the pressed look would be lost.
    g.setColour(preset.valid ? style.textLoaded : style.textNotLoaded);
    g.setFont(style.font);

    // Replaces the colour's own alpha rather than scaling it: a pressed name shows at 0.7
    // whichever colour it is in. The arrows paint after this, untouched.
    if (pressed)
        g.setOpacity(0.7f);

    // The whole bar, arrow squares included: a long name runs under the arrows.
    g.drawText(preset.name, 0, 0, getWidth(), getHeight(), juce::Justification::centred, true);
}

void PMRevealButton::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Squares as wide as the bar is high: in a bar of 200 by 24 the next arrow starts at x = 176.
    previousButton.setBounds(0, 0, h, h);
    nextButton.setBounds(w - h, 0, h, h);
}
