// The editor's construction, layout, painting and teardown, on a processor of its own.

#include "EditorFixture.h"

#include <OMImages.h>
#include <SharedFontSet.h>

using namespace editor_test;
using I = EditorInspector;

namespace
{
class EditorConstruction : public EditorTest
{
};

// Values no control starts from by itself: continuous ones off the defaults, switches at their
// positions other than the default one.
const float startValues[pilkparams::count] = {
    0.61f, 0.27f,       0.83f, 0.12f,       0.93f, 0.44f, 0.0f, 0.5f,
    0.37f, 2.0f / 3.0f, 0.0f,  1.0f / 3.0f, 0.0f,  0.71f, 0.0f,
};
} // namespace

TEST_F(EditorConstruction, EveryParameterHasItsControlShowingItsValue)
{
    for (int i = 0; i < pilkparams::count; ++i)
        hostSets(i, startValues[i]);
    makeEditor();

    const auto& controls = I::controls(*editor);
    ASSERT_EQ(controls.size(), (size_t)pilkparams::count);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(controls[(size_t)i], &I::valueControl(*editor)) << i;

    for (int i = 0; i < pilkparams::count; ++i)
    {
        SCOPED_TRACE(pilkparams::list[(size_t)i].name);
        auto* control = controls[(size_t)i];
        EXPECT_EQ(control->getValueFor(i), parameter(i).getValue());
        if (i >= 3)
        {
            EXPECT_EQ(control->getParamIndex(), i);
            EXPECT_EQ(control->callback, editor.get());
            EXPECT_EQ(control->getParentComponent(), editor.get());
            EXPECT_TRUE(control->isVisible());
        }
    }
    EXPECT_EQ(I::valueControl(*editor).callback, editor.get());
    EXPECT_EQ(I::attackSwitch(*editor).getShownPosition(), 2);

    // Building the editor tells the host nothing.
    host.events.clear();
    makeEditor();
    EXPECT_TRUE(host.events.empty());
}

TEST_F(EditorConstruction, ChildrenSitAtTheirOffsetsFromTheCentredDesign)
{
    EXPECT_EQ(editor->getWidth(), 1024);
    EXPECT_EQ(editor->getHeight(), 335);

    struct Case
    {
        int width, height;
        juce::Point<int> shift;
    };
    // An odd width puts the origin at 0.5, which the children truncate away.
    for (const Case c :
         {Case{1024, 335, {0, 0}}, Case{1030, 341, {3, 3}}, Case{1025, 335, {0, 0}}, Case{1031, 338, {3, 1}}})
    {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        editor->setSize(c.width, c.height);
        for (const auto& child : I::layout(*editor))
            EXPECT_EQ(child.component->getBounds(), child.designBounds + c.shift) << child.name;
    }
}

TEST_F(EditorConstruction, ThePopupLiesAboveEverythingAndTakesNoMouse)
{
    auto& popup = I::popup(*editor);
    EXPECT_EQ(editor->getIndexOfChildComponent(&popup), editor->getNumChildComponents() - 1);
    EXPECT_FALSE(popup.shown);
    EXPECT_EQ(popup.getAlpha(), 0.0f);

    // The value control is drawn over the bar display.
    EXPECT_GT(editor->getIndexOfChildComponent(&I::valueControl(*editor)),
              editor->getIndexOfChildComponent(&I::signalView(*editor)));
    // 19 placed children, the preset bar and the pop-up; the preset manager's overlay is not
    // a child while it is closed.
    EXPECT_EQ(editor->getNumChildComponents(), 21);
}

TEST_F(EditorConstruction, VersionLabelReadsTheVersionInTheThirdSharedFont)
{
    auto& label = I::versionLabel(*editor);
    EXPECT_EQ(label.getText(), "v2.0.3");
    EXPECT_EQ(label.getFont().getHeight(), 11.0f);
    EXPECT_EQ(label.getFont().getTypefacePtr(), SharedFontSet::get()->thirdFont.getTypefacePtr());
    EXPECT_EQ(label.getJustificationType(), juce::Justification::topLeft);
    EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colours::black.withAlpha(0.8f));
}

TEST_F(EditorConstruction, TheMeterColumnsHaveThirtyFourLeds)
{
    for (auto* meter : I::meters(*editor))
    {
        EXPECT_EQ(meter->numLeds, 34);
        EXPECT_EQ(meter->levelDb, -100.0f);
    }
}

TEST_F(EditorConstruction, EditorsShareOneFontSetThatLivesWhileAnyIsOpen)
{
    auto* set = SharedFontSet::get();
    ASSERT_NE(set, nullptr);

    auto second = std::make_unique<PilkatorAudioProcessorEditor>(processor());
    EXPECT_EQ(SharedFontSet::get(), set);

    editor.reset();
    EXPECT_EQ(SharedFontSet::get(), set);
    EXPECT_EQ(I::versionLabel(*second).getFont().getTypefacePtr(), set->thirdFont.getTypefacePtr());

    second.reset();
    EXPECT_EQ(SharedFontSet::get(), nullptr);
}

namespace
{
// The drawing of one of the editor's pictures in a painting, or null.
const DrawnImage* drawingOf(const Painting& p, const juce::Image& image)
{
    for (const auto& d : p.context->images)
        if (d.pixels == image.getPixelData())
            return &d;
    return nullptr;
}
} // namespace

TEST_F(EditorConstruction, PaintsTheBackgroundAndTheMakeUpPlateDimmedUnderMaximize)
{
    ASSERT_TRUE(I::background(*editor).isValid());
    ASSERT_TRUE(I::makeUpBack(*editor).isValid());
    EXPECT_EQ(I::background(*editor).getWidth(), 1024);
    EXPECT_EQ(I::makeUpBack(*editor).getWidth(), 64);

    struct Case
    {
        float maximize;
        float plateOpacity;
    };
    for (const Case c : {Case{1.0f, 0.1f}, Case{0.5f, 0.1f}, Case{0.49f, 1.0f}, Case{0.0f, 1.0f}})
    {
        SCOPED_TRACE(c.maximize);
        hostSets(pilkparams::maximize, c.maximize);
        Painting p(*editor);

        const auto* background = drawingOf(p, I::background(*editor));
        const auto* plate = drawingOf(p, I::makeUpBack(*editor));
        ASSERT_NE(background, nullptr);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(background->opacity, 1.0f);
        EXPECT_EQ(background->transform.getTranslationX(), 0.0f);
        EXPECT_NEAR(plate->opacity, c.plateOpacity, 0.5f / 255.0f); // kept as a byte
        EXPECT_EQ(plate->transform.getTranslationX(), 932.0f);
        EXPECT_EQ(plate->transform.getTranslationY(), 149.0f);
        // The background goes first, the plate over it.
        EXPECT_LT(background - p.context->images.data(), plate - p.context->images.data());
    }
}

TEST_F(EditorConstruction, TheFillShowsWhereTheBackgroundLeavesRoom)
{
    const auto fill = juce::Colour::fromFloatRGBA(0.22f, 0.24f, 0.26f, 1.0f);
    const auto fills = [&](const Painting& p)
    {
        return !p.context->rects.empty() && p.context->rects.front().colour == fill &&
               p.context->rects.front().area == editor->getLocalBounds().toFloat();
    };

    // The opaque background covers the window at its own size: nothing to fill.
    EXPECT_FALSE(fills(Painting(*editor)));
    // A larger window leaves a 3-pixel border; an odd width puts the picture's edges between pixels.
    editor->setSize(1030, 341);
    Painting border(*editor);
    EXPECT_TRUE(fills(border));
    EXPECT_EQ(border.image.getPixelAt(1, 1), fill);
    editor->setSize(1025, 335);
    EXPECT_TRUE(fills(Painting(*editor)));
}

TEST_F(EditorConstruction, PicturesStayOnTheExactOriginWhereChildrenTruncate)
{
    editor->setSize(1025, 336);
    Painting p(*editor);
    const auto* background = drawingOf(p, I::background(*editor));
    const auto* plate = drawingOf(p, I::makeUpBack(*editor));
    ASSERT_NE(background, nullptr);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(background->transform.getTranslationX(), 0.5f);
    EXPECT_EQ(background->transform.getTranslationY(), 0.5f);
    EXPECT_EQ(plate->transform.getTranslationX(), 932.5f);
    EXPECT_EQ(I::bassKnob(*editor).getX(), 620);
}

TEST_F(EditorConstruction, TheWholeWindowRendersWithItsPicturesInPlace)
{
    // Children included: the window as the host shows it. Pixels inside pictures that nothing
    // else covers must match the pictures themselves.
    hostSets(pilkparams::maximize, 0.0f);
    const auto snapshot = editor->createComponentSnapshot(editor->getLocalBounds());
    const auto& background = I::background(*editor);
    ASSERT_EQ(snapshot.getWidth(), 1024);

    // Top-left corner of the background and a point between the switches at the bottom.
    for (const auto point : {juce::Point<int>{2, 330}, juce::Point<int>{1020, 3}, juce::Point<int>{500, 320}})
        EXPECT_EQ(snapshot.getPixelAt(point.x, point.y), background.getPixelAt(point.x, point.y))
            << point.toString();

    // The bypass switch shows its off picture.
    const auto bypassOff = loadScaledImage("btn_bypass");
    ASSERT_TRUE(bypassOff.isValid());
    ASSERT_EQ(bypassOff.getWidth(), 34);
    const auto centre = bypassOff.getPixelAt(17, 17);
    ASSERT_EQ(centre.getAlpha(), 255);
    EXPECT_EQ(snapshot.getPixelAt(8 + 17, 7 + 17), centre);
}
