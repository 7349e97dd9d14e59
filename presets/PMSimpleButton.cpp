#include "PMSimpleButton.h"

PMSimpleButton::~PMSimpleButton() = default;

void PMSimpleButton::setImages(juce::Image normal, juce::Image down, juce::Image disabled,
                               Delegate* newDelegate, juce::Point<float> newImageSize)
{
    normalImage = std::move(normal);
    downImage = std::move(down);
    disabledImage = std::move(disabled);
    delegate = newDelegate;
    imageSize = newImageSize;
}

void PMSimpleButton::setButtonEnabled(bool shouldBeEnabled)
{
    if (shouldBeEnabled == buttonEnabled)
        return;
    buttonEnabled = shouldBeEnabled;
    repaint();
}

void PMSimpleButton::mouseDown(const juce::MouseEvent&)
{
    if (!buttonEnabled)
        return;
    pressed = true;
    repaint();
}

void PMSimpleButton::mouseUp(const juce::MouseEvent& e)
{
    if (!buttonEnabled || !pressed)
        return;

    // Cleared before the delegate hears of the click, so whatever it draws meanwhile shows the
    // button released.
    pressed = false;

    if (e.x >= 0 && e.y >= 0 && e.x < getWidth() && e.y < getHeight() && delegate != nullptr)
    {
        // The dialogs' delegates take the dialog off the screen from here, and a delegate may
        // destroy the owner, and with it this button, before it returns.
        const SafePointer<PMSimpleButton> alive(this);
        delegate->buttonClicked(this);
        if (alive == nullptr)
            return;
    }

    repaint();
}

void PMSimpleButton::paint(juce::Graphics& g)
{
    if (!normalImage.isValid())
    {
        g.fillAll(juce::Colour(0xff000000));
        g.setColour(juce::Colour(buttonEnabled ? 0xffffffff : 0xff808080));
        g.setFont(g.getCurrentFont().withHeight(14.0f));
        g.drawText(text, 0, 0, getWidth(), getHeight(), juce::Justification::centred, true);
        return;
    }

    auto destination = getLocalBounds().toFloat();
    if (imageSize.x > 0.0f && imageSize.y > 0.0f)
        destination = {(float)(getWidth() / 2.0 - imageSize.x / 2.0),
                       (float)(getHeight() / 2.0 - imageSize.y / 2.0), imageSize.x, imageSize.y};

    // No picture stands in for a missing one: the button is then blank in that state.
    const auto& picture = !buttonEnabled ? disabledImage : (pressed ? downImage : normalImage);
    if (picture.isValid())
        g.drawImage(picture, destination, juce::RectanglePlacement::stretchToFit);
}
