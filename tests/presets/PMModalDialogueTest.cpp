// The confirm dialog: its answers, when it leaves its parent, and what does not answer it.

#include "PanelTestSupport.h"

#include <memory>

using namespace panel_test;
using I = PresetPanelInspector;

namespace
{
// Shows a confirm dialog over a parent view, clicks it and checks both the answer and the moment
// it is given. The delegate records each answer together with whether the dialog was still in its
// parent at that instant, then runs an optional hook that lets a test close or destroy the dialog
// from within the call. The dialog is built with its parent and delegate but joins the view only
// through show(), and an answer takes it out again. One dialog can therefore be shown many times.
class RecordingDialogueDelegate : public PMModalDialogue::Delegate
{
public:
    void dialogueFinished(int dialogueId, bool confirmed, int valueA, int valueB) override
    {
        // Without a `shown` function the last field is false. The answer is stored before the hook
        // runs, so it is kept even when the hook destroys the dialog.
        answers.push_back({dialogueId, confirmed, valueA, valueB, shown && shown()});
        if (onAnswer)
            onAnswer();
    }

    struct Answer
    {
        int id;
        bool confirmed;
        int a, b;
        bool stillShown;
        // Includes stillShown, so an answer sent after the dialog has left its parent does not
        // compare equal.
        bool operator==(const Answer& o) const
        {
            return id == o.id && confirmed == o.confirmed && a == o.a && b == o.b &&
                   stillShown == o.stillShown;
        }
    };
    std::vector<Answer> answers;
    std::function<bool()> shown;
    std::function<void()> onAnswer;
};

std::ostream& operator<<(std::ostream& os, const RecordingDialogueDelegate::Answer& a)
{
    return os << "(" << a.id << ", " << a.confirmed << ", " << a.a << ", " << a.b << ", shown "
              << a.stillShown << ")";
}

using Answers = std::vector<RecordingDialogueDelegate::Answer>;

// As the view holds it: 344 x 309 at (13, 13) over the 370 x 335 view.
class ConfirmDialogTest : public ::testing::Test
{
protected:
    // Gives the dialog its bounds but does not add it to the view; that is left to show().
    ConfirmDialogTest()
    {
        view.setBounds(0, 0, 370, 335);
        view.setVisible(true);
        view.addAndMakeVisible(other);
        dialog.setBounds(13, 13, 344, 309);
        delegate.shown = [this] { return isShown(); };
    }

    // Visible alone is not enough: a dialog taken out of the view can still carry its visible
    // flag.
    bool isShown() { return dialog.getParentComponent() == &view && dialog.isVisible(); }

    // Declared before the dialog, which holds pointers to the view and the delegate. It is
    // destroyed last, after its children have left it.
    juce::Component view;
    juce::Component other; // another child of the view, there before the dialog
    RecordingDialogueDelegate delegate;
    PMModalDialogue dialog{&view, &delegate};
};
} // namespace

TEST_F(ConfirmDialogTest, ShowPutsItOnTopOfItsParentWithTheTexts)
{
    EXPECT_EQ(dialog.getParentComponent(), nullptr);
    dialog.show("Delete preset?", "Glue", 4, 2);
    EXPECT_TRUE(isShown());
    EXPECT_EQ(view.getChildComponent(view.getNumChildComponents() - 1), &dialog);
    EXPECT_EQ(I::titleLabel(dialog).getText(), "Delete preset?");
    EXPECT_EQ(I::messageLabel(dialog).getText(), "Glue");
    EXPECT_TRUE(delegate.answers.empty());

    // Shown again while a child, it still comes to the top.
    view.addAndMakeVisible(other);
    // Adding a component that is already a child does not move it, so this call is what puts it
    // over the dialog. The false keeps the keyboard focus where it is.
    other.toFront(false);
    dialog.show("Delete preset?", "Room", 4, 3);
    EXPECT_EQ(view.getChildComponent(view.getNumChildComponents() - 1), &dialog);
}

TEST_F(ConfirmDialogTest, AnswersCarryIdZeroAndTheTwoValuesBeforeTheDialogLeaves)
{
    struct Case
    {
        bool deletePressed;
        int a, b;
    };
    // Both buttons with the same pair, then -1, the largest int and zeros, to show that the values
    // come back unchanged whatever they are.
    for (const auto& c : {Case{true, 4, 2}, Case{false, 4, 2}, Case{true, -1, 2147483647}, Case{false, 0, 0}})
    {
        SCOPED_TRACE(::testing::Message()
                     << (c.deletePressed ? "Delete" : "Cancel") << " " << c.a << " " << c.b);
        delegate.answers.clear();
        dialog.show("Delete preset?", "Glue", c.a, c.b);
        click(c.deletePressed ? I::deleteButton(dialog) : I::cancelButton(dialog), 10, 10);
        // The id is 0 for either button; only the second field tells them apart. The last true
        // says that the dialog was still in the view during the call.
        EXPECT_EQ(delegate.answers, (Answers{{0, c.deletePressed, c.a, c.b, true}}));
        EXPECT_EQ(dialog.getParentComponent(), nullptr);
        // Only the dialog leaves; its sibling stays in the view.
        EXPECT_EQ(other.getParentComponent(), &view);
    }
}

TEST_F(ConfirmDialogTest, KeysAndClicksBesideTheBoxDoNotAnswer)
{
    dialog.show("Delete preset?", "Glue", 4, 2);
    // False means the key was not used, so it can go on to whoever handles it next.
    EXPECT_FALSE(dialog.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_FALSE(dialog.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(dialog.getWantsKeyboardFocus());

    // The veil takes the click, so nothing behind it gets it either.
    EXPECT_EQ(dialog.getComponentAt(5, 5), &dialog);
    click(dialog, 5, 5);
    // The box spans x 47 to 297 and y 94.5 to 214.5. At y = 100 the point is inside it and well
    // above the buttons, which start at 180.
    click(dialog, 172, 100); // inside the box, away from its buttons
    EXPECT_TRUE(delegate.answers.empty());
    EXPECT_TRUE(isShown());
}

TEST_F(ConfirmDialogTest, ADelegateMayCloseOrDestroyTheDialogWhileAnswered)
{
    // The view's backdrop closes the whole overlay, dialog included.
    dialog.show("Delete preset?", "Glue", 4, 2);
    // By the time the call returns, the dialog has no parent. Its own step of leaving must cope
    // with that and must not remove another child instead.
    delegate.onAnswer = [this] { view.removeChildComponent(&dialog); };
    click(I::deleteButton(dialog), 10, 10);
    EXPECT_EQ(dialog.getParentComponent(), nullptr);
    EXPECT_EQ(other.getParentComponent(), &view);

    auto doomed = std::make_unique<PMModalDialogue>(&view, &delegate);
    doomed->setBounds(13, 13, 344, 309);
    doomed->show("Delete preset?", "Glue", 4, 2);
    // `shown` asks about the fixture's dialog, not this one, so it is dropped here.
    delegate.shown = nullptr;
    // Destroys the dialog while its Cancel button is still handling the click, so nothing may use
    // the dialog after the delegate returns.
    delegate.onAnswer = [&] { doomed.reset(); };
    click(I::cancelButton(*doomed), 10, 10);
    EXPECT_EQ(doomed, nullptr);
    // Only `other` is left, as a destroyed component takes itself out of its parent.
    EXPECT_EQ(view.getNumChildComponents(), 1);
}

TEST_F(ConfirmDialogTest, ItsButtonsShowTheirPicturesAtHalfTheirSize)
{
    // Both buttons have their pictures from construction on: this test never calls show().
    expectButtonPictures(I::deleteButton(dialog), "pm_dialog_delete2x_png", "pm_dialog_delete_down2x_png",
                         "pm_dialog_delete2x_png");
    expectButtonPictures(I::cancelButton(dialog), "pm_dialog_cancel2x_png", "pm_dialog_cancel_down2x_png",
                         "pm_dialog_cancel2x_png");
    EXPECT_TRUE(delegate.answers.empty());
}

TEST_F(ConfirmDialogTest, TheBoxIsCentredWithItsButtonsInTheBottomRightCorner)
{
    // x0 = 344 / 2 - 125 = 47, y0 = 309 / 2 - 60 = 94.5
    EXPECT_EQ(I::deleteButton(dialog).getBounds(), juce::Rectangle<int>(239, 180, 48, 24));
    // Delete ends at 287, 10 short of the box's right edge at 297, and Cancel ends at 229, 10
    // short of Delete. The bottom would be 214.5 - 10 = 204.5, so whole pixels give 180 + 24 =
    // 204.
    EXPECT_EQ(I::cancelButton(dialog).getBounds(), juce::Rectangle<int>(181, 180, 48, 24));
    // Both labels leave 5 pixels of the box on each side: 52 = 47 + 5 and 240 = 250 - 10. Their
    // tops drop the half pixel: 94.5 + 10 gives 104 and 94.5 + 45 gives 139.
    EXPECT_EQ(I::titleLabel(dialog).getBounds(), juce::Rectangle<int>(52, 104, 240, 20));
    EXPECT_EQ(I::messageLabel(dialog).getBounds(), juce::Rectangle<int>(52, 139, 240, 15));
    EXPECT_EQ(dialog.getChildComponent(0), &I::deleteButton(dialog));
    EXPECT_EQ(dialog.getChildComponent(1), &I::cancelButton(dialog));
    EXPECT_EQ(dialog.getChildComponent(2), &I::titleLabel(dialog));
    EXPECT_EQ(dialog.getChildComponent(3), &I::messageLabel(dialog));

    for (auto* label : {&I::titleLabel(dialog), &I::messageLabel(dialog)})
    {
        EXPECT_EQ(label->getJustificationType(), juce::Justification(juce::Justification::centred));
        EXPECT_EQ(label->getFont().getTypefaceName(), "Overpass");
    }
    EXPECT_FLOAT_EQ(I::titleLabel(dialog).getFont().getHeight(), 22.0f);
    EXPECT_FLOAT_EQ(I::messageLabel(dialog).getFont().getHeight(), 16.0f);

    Painting painting(dialog);
    ASSERT_FALSE(painting.context->rects.empty());
    // The veil is drawn first and covers the whole dialog, so the box lies on top of it. Alpha
    // 0xaa is 170 of 255, two thirds opaque.
    EXPECT_EQ(painting.context->rects[0].area, juce::Rectangle<float>(0, 0, 344, 309));
    EXPECT_EQ(painting.context->rects[0].colour, juce::Colour(0xaa000000));
    ASSERT_EQ(painting.context->paths.size(), 1u);
    const auto box = painting.context->paths[0];
    EXPECT_EQ(box.colour, juce::Colour(0xff333333));
    EXPECT_NEAR(box.area.getX(), 47.0f, 1e-4);
    // The painted box keeps its half pixel, unlike the children, whose bounds are whole numbers.
    EXPECT_NEAR(box.area.getY(), 94.5f, 1e-4);
    EXPECT_NEAR(box.area.getWidth(), 250.0f, 1e-4);
    EXPECT_NEAR(box.area.getHeight(), 120.0f, 1e-4);
}
