// The panel's push button: what counts as a click, its pictures, its own enabled flag and a
// delegate that takes the button's owner away while it is told of the click.

#include "PanelTestSupport.h"

#include <memory>

using namespace panel_test;
using I = PresetPanelInspector;

namespace
{
class RecordingButtonDelegate : public PMSimpleButton::Delegate
{
public:
    // Records what can be seen at the moment of the call, the pressed flag and the repaint count,
    // so a test can tell what the button did before telling its delegate and what it did after.
    void buttonClicked(PMSimpleButton* button) override
    {
        clicked.push_back(button);
        pressedWhenTold.push_back(I::pressed(*button));
        if (repaints != nullptr)
            repaintsWhenTold.push_back(repaints->wholeRepaints);
        // Comes last, because the callback may destroy the button and nothing here may use the
        // pointer afterwards.
        if (onClick)
            onClick();
    }

    // Meant for comparing and counting; an entry may point to a button that no longer exists.
    std::vector<PMSimpleButton*> clicked;
    std::vector<bool> pressedWhenTold;
    std::vector<int> repaintsWhenTold;
    // Not owned, and null unless a test wants the count taken during the call.
    RepaintRecorder* repaints = nullptr;
    std::function<void()> onClick;
};

class SimpleButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pictures are 40 x 20 and drawn at 20 x 10, half their size.
        button.setImages(normal, down, disabled, &delegate, {20.0f, 10.0f});
        button.setBounds(0, 0, 40, 20);
        button.setVisible(true);
    }

    // The pictures one painting drew.
    std::vector<const juce::ImagePixelData*> drawn()
    {
        Painting painting(button);
        std::vector<const juce::ImagePixelData*> result;
        // Pictures are identified by the address of their pixel data, which copies of a
        // juce::Image share, so the fixture's images can be matched without comparing pixels.
        for (const auto& image : painting.context->images)
            result.push_back(image.pixels);
        return result;
    }

    // Three separate images, so each has its own pixel data and a mix-up shows as a different
    // pointer.
    const juce::Image normal = picture(40, 20, juce::Colours::green);
    const juce::Image down = picture(40, 20, juce::Colours::blue);
    const juce::Image disabled = picture(40, 20, juce::Colours::grey);
    RecordingButtonDelegate delegate;
    PMSimpleButton button;
};
} // namespace

TEST_F(SimpleButtonTest, OnlyAReleaseInsideTheButtonIsAClick)
{
    struct Case
    {
        float x, y;
        bool click;
    };
    // The right and bottom edges are exclusive: in a button 40 wide and 20 high, 39 and 19 are
    // still inside while 40 and 20 are outside.
    const Case cases[] = {
        {0, 0, true},    {39, 19, true},  {20, 10, true}, // the corners and the middle
        {40, 10, false}, {20, 20, false},                 // one past the right and bottom edges
        {-1, 10, false}, {20, -1, false}, {300, 300, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "release at " << c.x << ", " << c.y);
        // Empties the records in place. The object keeps its address, so the pointer the button
        // was given in SetUp stays good, but the recorder has to be set again below.
        delegate = {};
        auto& repaints = recordRepaints(button);
        delegate.repaints = &repaints;

        // The press is in the middle in each case, so the place of the release alone decides.
        button.mouseDown(mouseAt(button, 20, 10));
        EXPECT_TRUE(I::pressed(button));
        EXPECT_EQ(repaints.wholeRepaints, 1);

        button.mouseUp(mouseAt(button, c.x, c.y, {}, {20, 10}));
        EXPECT_FALSE(I::pressed(button));
        EXPECT_EQ(repaints.wholeRepaints, 2) << "repainted after the release, click or not";
        if (c.click)
        {
            EXPECT_EQ(delegate.clicked, std::vector<PMSimpleButton*>{&button});
            // The flag is cleared before the delegate is told, so a delegate that looks at the
            // button finds it released.
            EXPECT_EQ(delegate.pressedWhenTold, std::vector<bool>{false});
            EXPECT_EQ(delegate.repaintsWhenTold, std::vector<int>{1}) << "the repaint follows the delegate";
        }
        else
        {
            EXPECT_TRUE(delegate.clicked.empty());
        }
    }
}

TEST_F(SimpleButtonTest, AReleaseWithoutAPressDoesNothing)
{
    auto& repaints = recordRepaints(button);
    // The position is inside the button, so it is the missing press that makes this release count
    // for nothing.
    button.mouseUp(mouseAt(button, 20, 10));
    EXPECT_TRUE(delegate.clicked.empty());
    EXPECT_EQ(repaints.wholeRepaints, 0);
}

TEST_F(SimpleButtonTest, ADisabledButtonIgnoresTheMouseAndShowsItsDisabledPicture)
{
    button.setButtonEnabled(false);
    // Attached after the button was disabled, so the repaint caused by that change is not counted.
    auto& repaints = recordRepaints(button);

    click(button, 20, 10);
    EXPECT_TRUE(delegate.clicked.empty());
    EXPECT_FALSE(I::pressed(button));
    EXPECT_EQ(repaints.wholeRepaints, 0);
    EXPECT_EQ(drawn(), std::vector<const juce::ImagePixelData*>{disabled.getPixelData()});

    // A press taken while enabled survives a release while disabled, and completes once the
    // button is enabled again.
    button.setButtonEnabled(true);
    button.mouseDown(mouseAt(button, 20, 10));
    button.setButtonEnabled(false);
    // Drops the repaints of the press and of the disabling, which leaves those of the release to
    // be checked.
    repaints.clear();
    button.mouseUp(mouseAt(button, 20, 10));
    EXPECT_TRUE(I::pressed(button));
    EXPECT_EQ(repaints.wholeRepaints, 0);
    button.setButtonEnabled(true);
    // A second release without a new press: the flag kept from the first press is enough to make
    // it a click.
    button.mouseUp(mouseAt(button, 20, 10));
    EXPECT_EQ(delegate.clicked.size(), 1u);
}

TEST_F(SimpleButtonTest, SettingTheEnabledStateItAlreadyHasRepaintsNothing)
{
    auto& repaints = recordRepaints(button);
    // A button starts out enabled, so this first call changes nothing. After it, each real change
    // costs one repaint.
    button.setButtonEnabled(true);
    EXPECT_EQ(repaints.wholeRepaints, 0);
    button.setButtonEnabled(false);
    EXPECT_EQ(repaints.wholeRepaints, 1);
    button.setButtonEnabled(false);
    EXPECT_EQ(repaints.wholeRepaints, 1);
    button.setButtonEnabled(true);
    EXPECT_EQ(repaints.wholeRepaints, 2);
}

TEST_F(SimpleButtonTest, PicksItsPictureByStateAndDrawsNoOtherInPlaceOfAMissingOne)
{
    using Drawn = std::vector<const juce::ImagePixelData*>;
    EXPECT_EQ(drawn(), Drawn{normal.getPixelData()});
    button.mouseDown(mouseAt(button, 20, 10));
    EXPECT_EQ(drawn(), Drawn{down.getPixelData()});
    button.setButtonEnabled(false); // disabled wins over pressed
    EXPECT_EQ(drawn(), Drawn{disabled.getPixelData()});

    PMSimpleButton sparse;
    // Pressed and disabled pictures are left empty. The normal one is there, and the checks show
    // that it is not used as a substitute.
    sparse.setImages(normal, {}, {}, &delegate, {});
    sparse.setBounds(0, 0, 40, 20);
    sparse.mouseDown(mouseAt(sparse, 20, 10));
    EXPECT_TRUE(Painting(sparse).context->images.empty()) << "no pressed picture: blank while pressed";
    sparse.setButtonEnabled(false);
    EXPECT_TRUE(Painting(sparse).context->images.empty()) << "no disabled picture: blank while disabled";
}

TEST_F(SimpleButtonTest, DrawsItsPictureCentredAtItsSizeOrStretchedOverTheButton)
{
    struct Case
    {
        int width, height;
        juce::Point<float> size;
        juce::Rectangle<float> destination;
    };
    // A centred picture starts at half the difference: (40 - 20) / 2 = 10 and (20 - 10) / 2 = 5.
    // One that is larger than the button starts outside it, (23 - 26) / 2 = -1.5. If either side
    // of the size is zero or negative, the picture covers the whole button.
    const Case cases[] = {
        {40, 20, {20, 10}, {10, 5, 20, 10}},
        {23, 23, {26, 26}, {-1.5f, -1.5f, 26, 26}}, // the preset bar's arrows: larger than the button
        {53, 24, {53, 24}, {0, 0, 53, 24}},
        {40, 20, {0, 0}, {0, 0, 40, 20}},
        {40, 20, {-5, 10}, {0, 0, 40, 20}},
        {40, 20, {10, 0}, {0, 0, 40, 20}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.width << " x " << c.height << ", size " << c.size.x << " x " << c.size.y);
        PMSimpleButton b;
        // The picture's own 7 x 3 matches none of the expected areas, so the drawn size has to
        // come from the size passed here or from the button's bounds.
        b.setImages(picture(7, 3, juce::Colours::red), {}, {}, nullptr, c.size);
        b.setBounds(0, 0, c.width, c.height);
        Painting painting(b);
        ASSERT_EQ(painting.context->images.size(), 1u);
        const auto d = destinationOf(painting.context->images[0]);
        EXPECT_NEAR(d.getX(), c.destination.getX(), 1e-4);
        EXPECT_NEAR(d.getY(), c.destination.getY(), 1e-4);
        EXPECT_NEAR(d.getWidth(), c.destination.getWidth(), 1e-4);
        EXPECT_NEAR(d.getHeight(), c.destination.getHeight(), 1e-4);
    }
}

TEST_F(SimpleButtonTest, WithoutANormalPictureItIsABlackBoxWithItsCaption)
{
    for (bool enabled : {true, false})
    {
        SCOPED_TRACE(enabled);
        PMSimpleButton b;
        // Pressed and disabled pictures are given, but without a normal one the button falls back
        // to its box in both enabled states.
        b.setImages({}, down, disabled, nullptr, {20, 10});
        b.setBounds(0, 0, 60, 20);
        I::setCaption(b, "Go");
        b.setButtonEnabled(enabled);

        Painting painting(b);
        EXPECT_TRUE(painting.context->images.empty()) << "not even the disabled picture";
        ASSERT_FALSE(painting.context->rects.empty());
        EXPECT_EQ(painting.context->rects[0].area, juce::Rectangle<float>(0, 0, 60, 20));
        EXPECT_EQ(painting.context->rects[0].colour, juce::Colour(0xff000000));
        // One glyph for each letter of "Go".
        ASSERT_EQ(painting.context->glyphs.size(), 2u);
        for (const auto& glyph : painting.context->glyphs)
        {
            // The box stays black either way; the caption alone shows the state, white when
            // enabled and grey when disabled.
            EXPECT_EQ(glyph.colour, juce::Colour(enabled ? 0xffffffff : 0xff808080));
            EXPECT_FLOAT_EQ(glyph.fontHeight, 14.0f);
        }
    }
}

TEST_F(SimpleButtonTest, WithoutADelegateAClickIsNotReported)
{
    PMSimpleButton b;
    b.setImages(normal, down, disabled, nullptr, {});
    b.setBounds(0, 0, 40, 20);
    b.setVisible(true);
    auto& repaints = recordRepaints(b);
    click(b, 20, 10);
    EXPECT_FALSE(I::pressed(b));
    // One repaint for the press and one for the release, the same as with a delegate.
    EXPECT_EQ(repaints.wholeRepaints, 2);
}

TEST_F(SimpleButtonTest, ADelegateMayTakeTheOwnerAwayDuringTheClick)
{
    // As the dialogs do: the owner leaves its parent while the click is reported.
    juce::Component parent;
    auto owner = std::make_unique<juce::Component>();
    parent.addAndMakeVisible(*owner);
    parent.setVisible(true);
    // Moves the fixture's button into an owner, as a dialog holds its buttons.
    owner->addAndMakeVisible(button);

    auto& repaints = recordRepaints(button);
    delegate.repaints = &repaints;
    // Detaches the owner without deleting it: the unique_ptr still holds it, so the button lives
    // through its own click.
    delegate.onClick = [&] { parent.removeChildComponent(owner.get()); };
    click(button, 20, 10);
    EXPECT_EQ(delegate.clicked.size(), 1u);
    EXPECT_EQ(owner->getParentComponent(), nullptr);
    EXPECT_EQ(repaints.wholeRepaints, 2) << "the button still exists and repaints itself afterwards";

    // An owner destroyed during the click takes the button with it; nothing touches it after.
    struct Owner : juce::Component
    {
        // A member, so destroying the owner destroys the button as well.
        PMSimpleButton inner;
    };
    auto doomed = std::make_unique<Owner>();
    doomed->inner.setImages(normal, down, disabled, &delegate, {});
    doomed->inner.setBounds(0, 0, 40, 20);
    doomed->addAndMakeVisible(doomed->inner);
    // The recorder counts the repaints of the fixture's button, which this second part does not
    // click.
    delegate.repaints = nullptr;
    // Runs inside the inner button's own mouseUp. The pressed flag has to be cleared before the
    // delegate is told, and the repaint after it may happen only if the button still exists.
    delegate.onClick = [&] { doomed.reset(); };
    click(doomed->inner, 20, 10);
    EXPECT_EQ(doomed, nullptr);
    // Two, because the records were not emptied after the first part: one click from each button.
    EXPECT_EQ(delegate.clicked.size(), 2u);
}
