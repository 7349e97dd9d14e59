// The save-as dialog: which button a name gets, Return and Escape, and the pending state
// block, which must be freed exactly once on every way out (the sanitizer build checks that)
// and stay whole while the delegate saves it.

#include "PanelTestSupport.h"

#include <memory>

using namespace panel_test;
using I = PresetPanelInspector;

namespace
{
// As the view answers: the user category 4 holds "Glue" and "Room"; a save or a cancel takes
// the dialog off its parent.
class RecordingSaveAsDelegate : public PMSaveAs::Delegate
{
public:
    // The comparison is exact, so "glue" and "Room " count as new names, and the category must be
    // the 4 that open() passes to show. The name is recorded before the answer, which lets a test
    // tell a name the dialog rejected by itself from one it looked up.
    bool nameExists(int category, juce::String name) override
    {
        asked.push_back(name);
        return category == 4 && (name == "Glue" || name == "Room");
    }

    void saveAsCancelled() override
    {
        calls.push_back("cancelled");
        close();
    }

    // The order of the steps matters. A failure returns before close(), so the dialog stays up. A
    // success takes the dialog off its parent, then runs onConfirm, which may destroy the dialog,
    // and copies the state last.
    juce::Result saveAsConfirmed(int category, juce::String name, juce::MemoryBlock* state) override
    {
        calls.push_back("confirmed " + juce::String(category).toStdString() + " " + name.toStdString());
        // An empty reason means success, so a test ends a run of failures by assigning {} to
        // failWith.
        if (failWith.isNotEmpty())
            return juce::Result::fail(failWith);
        // Goes before onConfirm because it uses the dialog pointer, and onConfirm may destroy that
        // dialog.
        close();
        if (onConfirm)
            onConfirm();
        // Read only after the dialog is gone: the block must still be whole.
        savedBytes.push_back(state != nullptr ? *state : juce::MemoryBlock());
        // Kept to be compared with null and for nothing else: the block may be freed as soon as
        // this call returns, so its contents must be read from savedBytes.
        blocks.push_back(state);
        return juce::Result::ok();
    }

    // Does nothing without a dialog or a parent, so it can run twice. Removing a child from its
    // parent does not delete it; the dialog object stays with whoever owns it.
    void close()
    {
        if (dialog != nullptr && dialog->getParentComponent() != nullptr)
            dialog->getParentComponent()->removeChildComponent(dialog);
    }

    // Not owned. A test that uses a dialog of its own must point this at it, and set it to null
    // before that dialog is destroyed.
    PMSaveAs* dialog = nullptr;
    // Emptied by open(), so its size is the number of lookups since the dialog was last shown.
    std::vector<juce::String> asked;
    std::vector<std::string> calls;
    std::vector<juce::MemoryBlock> savedBytes;
    std::vector<const juce::MemoryBlock*> blocks;
    std::function<void()> onConfirm;
    juce::String failWith; // a reason: the save fails, and the dialog stays
};

// Each append copies the first byte of i in memory, which on a little-endian machine is its value:
// 0, 1, 2 up to 59. Two calls give equal blocks, so a test can hand one to the dialog and compare
// what was saved with another.
juce::MemoryBlock stateBytes()
{
    juce::MemoryBlock block;
    for (int i = 0; i < 60; ++i)
        block.append(&i, 1);
    return block;
}

// A valid user preset in which the name alone varies; the fields not set here keep their defaults.
PresetInfo current(const juce::String& name)
{
    PresetInfo p;
    p.valid = true;
    p.isUser = true;
    p.name = name;
    return p;
}

// The dialog as the view holds it: 344 x 309 at (13, 13), shown over the view.
class SaveAsTest : public ::testing::Test
{
protected:
    // The dialog is constructed with the delegate's address, so the pointer back to the dialog can
    // be stored here, once both members exist.
    SaveAsTest()
    {
        delegate.dialog = &dialog;
        view.setBounds(0, 0, 370, 335);
        view.setVisible(true);
        dialog.setBounds(13, 13, 344, 309);
    }

    // Gives the dialog a new block each time and does not discard an earlier one, so a second call
    // without a save or cancel between them also tests replacement. The list of asked names is
    // cleared before show, because show itself may look the name up.
    void open(const juce::String& name)
    {
        delegate.asked.clear();
        dialog.show(4, current(name), std::make_unique<juce::MemoryBlock>(stateBytes()));
        dialog.setVisible(true);
        // addChildComponent leaves the visible flag alone, which is why it is set separately
        // above. If the dialog is already a child of the view, the call changes nothing.
        view.addChildComponent(dialog);
    }

    // What the buttons offer: Save visible and usable, Save visible but greyed, or Overwrite.
    std::string offered()
    {
        // Besides naming the state, each call checks what must hold in all three: Cancel is
        // visible and usable, and a Save hidden behind Overwrite is disabled too.
        auto& save = I::saveButton(dialog);
        auto& overwrite = I::overwriteButton(dialog);
        EXPECT_TRUE(I::cancelButton(dialog).isVisible() && I::cancelButton(dialog).isButtonEnabled());
        // Two differing flags mean that exactly one of the two buttons is visible.
        EXPECT_NE(save.isVisible(), overwrite.isVisible());
        if (overwrite.isVisible())
        {
            EXPECT_FALSE(save.isButtonEnabled());
            return "overwrite";
        }
        return save.isButtonEnabled() ? "save" : "greyed";
    }

    // Goes by the parent and not by visibility, since close() detaches the dialog and leaves its
    // visible flag set.
    bool isOpen() { return dialog.getParentComponent() == &view; }

    juce::Component view;
    RecordingSaveAsDelegate delegate;
    // Declared last, so it is destroyed first, while the delegate it points to and the view that
    // may hold it still exist.
    PMSaveAs dialog{&delegate};
};
} // namespace

TEST_F(SaveAsTest, TheNameDecidesBetweenSaveAndOverwrite)
{
    struct Case
    {
        const char* what;
        juce::String name;
        std::string offered;
        // False where the name must be turned down without a lookup. True stands for exactly one
        // lookup per show.
        bool asked; // whether the delegate was asked for the name
    };
    // The lower limit counts characters and the upper one UTF-8 bytes. One character of two bytes
    // is still too short. 122 two-byte characters are 244 bytes, and with the 11 of the extension
    // they just reach 255; 123 of them give 246 + 11 = 257, which is too long.
    const Case cases[] = {
        {"empty", "", "greyed", false},
        {"one character", "G", "greyed", false},
        {"one character of two bytes", juce::String::fromUTF8("\xc3\xbc"), "greyed", false},
        {"two spaces", "  ", "save", true},
        {"two characters of several bytes each", juce::String::fromUTF8("\xc3\xbc\xe2\x82\xac"), "save",
         true},
        {"a new name", "Glue bus", "save", true},
        {"an existing name", "Glue", "overwrite", true},
        {"an existing name in other letter case", "glue", "save", true},
        {"an existing name with a space after it", "Room ", "save", true},
        {"a name with a slash", "Drums/Glue", "greyed", false},
        {"a name with a backslash", "Drums\\Glue", "greyed", false},
        {"a lone slash and more", "/x", "greyed", false},
        // Its file name, the name and ".pilkpreset", must fit in 255 bytes.
        {"a name of 244 bytes", juce::String::repeatedString("n", 244), "save", true},
        {"a name of 245 bytes", juce::String::repeatedString("n", 245), "greyed", false},
        {"a name of 122 two-byte characters",
         juce::String::repeatedString(juce::String::fromUTF8("\xc3\xbc"), 122), "save", true},
        {"a name of 123 two-byte characters",
         juce::String::repeatedString(juce::String::fromUTF8("\xc3\xbc"), 123), "greyed", false},
        // Shown without its dots, it would have no name at all.
        {"dots only", "..", "greyed", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        open(c.name);
        EXPECT_EQ(I::nameInput(dialog).getText(), c.name);
        EXPECT_EQ(offered(), c.offered);
        EXPECT_EQ(delegate.asked.size(), c.asked ? 1u : 0u);
        if (c.asked)
        {
            EXPECT_EQ(delegate.asked[0], c.name);
        }

        // A greyed Save takes neither a click nor Return.
        if (c.offered == "greyed")
        {
            // Compares pointers to pixel data, not pixels: the button has to share the very image
            // that embedded() returns, and an equal copy would fail.
            EXPECT_EQ(pictureDrawnBy(I::saveButton(dialog)).pixels,
                      embedded("pm_dialog_save_disabled2x_png").getPixelData());
            click(I::saveButton(dialog), 10, 10);
            dialog.textEditorReturnKeyPressed(I::nameInput(dialog));
            EXPECT_TRUE(delegate.calls.empty());
            EXPECT_TRUE(isOpen());
            EXPECT_TRUE(dialog.hasPendingState());
        }
        // The dialog is shared by all cases, so each one drops its block and detaches the dialog,
        // whichever button was offered. The next case then starts from a closed dialog with
        // nothing pending.
        dialog.discardPendingState();
        view.removeChildComponent(&dialog);
    }
}

TEST_F(SaveAsTest, SaveAndOverwriteHandOverTheTypedNameAndAWholeBlockThatIsFreedAfterwards)
{
    // The first name is new and goes through Save, the second exists and goes through Overwrite.
    // Both must end in the same saveAsConfirmed call, with category and name unchanged.
    for (const char* name : {"Glue bus", "Glue"})
    {
        SCOPED_TRACE(name);
        delegate.calls.clear();
        delegate.savedBytes.clear();
        open(name);
        auto& button = std::string(name) == "Glue" ? I::overwriteButton(dialog) : I::saveButton(dialog);
        click(button, 10, 10);
        EXPECT_EQ(delegate.calls, std::vector<std::string>{"confirmed 4 " + std::string(name)});
        ASSERT_EQ(delegate.savedBytes.size(), 1u);
        EXPECT_EQ(delegate.savedBytes[0], stateBytes());
        // A null state would have been recorded as an empty block. The pointer is tested for null
        // but not followed, because the block may be gone by now.
        EXPECT_NE(delegate.blocks.back(), nullptr);
        EXPECT_FALSE(dialog.hasPendingState());
        EXPECT_FALSE(isOpen());
    }
}

// The disk is full, the folder read-only: the user must see that nothing was saved, and be
// able to try again with the state that was to be saved.
TEST_F(SaveAsTest, AFailedSaveKeepsTheDialogOpenWithItsBlockAndSaysWhy)
{
    const juce::String reason = "No space left on device";
    // The expected glyphs are those of the reason in the field's typeface at height 14, with the
    // spaces left out.
    const auto reasonGlyphs =
        glyphsOf(I::nameInput(dialog).getFont().withHeight(14.0f), reason.removeCharacters(" "));
    // Paints the dialog afresh on each call, so results from before and after a change can be
    // compared.
    const auto painted = [this] { return drawnGlyphs(*Painting(dialog).context); };
    open("Glue bus");
    const auto before = painted();

    delegate.failWith = reason;
    click(I::saveButton(dialog), 10, 10);
    EXPECT_TRUE(isOpen());
    // Fatal, because the retries below need the block that the failed save must have left in
    // place.
    ASSERT_TRUE(dialog.hasPendingState());
    EXPECT_EQ(dialog.getFailure(), reason);
    auto withReason = painted();
    // Guards the next line: with fewer glyphs than the reason has, the subtraction would step back
    // past the start of the vector.
    ASSERT_GE(withReason.size(), reasonGlyphs.size());
    // Looks at the tail of the list, so the reason must be the last text the dialog draws.
    EXPECT_EQ(std::vector<int>(withReason.end() - (long)reasonGlyphs.size(), withReason.end()), reasonGlyphs);

    // Return tries again; a changed name takes the reason away, which no longer applies.
    dialog.textEditorReturnKeyPressed(I::nameInput(dialog));
    EXPECT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(dialog.getFailure(), reason);
    // A text editor reports a change through a posted message, so the dialog learns of the new
    // name in flushMessages() and not during setText.
    I::nameInput(dialog).setText("Glue bus 2", true);
    flushMessages();
    EXPECT_EQ(dialog.getFailure(), "");
    // The field now holds a longer name than when the first painting was taken, yet the glyphs
    // must match, so the comparison covers the dialog's own text and not the field's.
    EXPECT_EQ(painted(), before);

    // The block that finally goes is the one the dialog was shown with.
    delegate.failWith = {};
    click(I::saveButton(dialog), 10, 10);
    EXPECT_EQ(delegate.calls.back(), "confirmed 4 Glue bus 2");
    // The two failed attempts returned before recording anything, so the successful one leaves a
    // single entry.
    ASSERT_EQ(delegate.savedBytes.size(), 1u);
    EXPECT_EQ(delegate.savedBytes[0], stateBytes());
    EXPECT_FALSE(dialog.hasPendingState());
    EXPECT_FALSE(isOpen());

    // A reason left from before is gone when the dialog is shown again.
    delegate.failWith = reason;
    open("Glue bus");
    click(I::saveButton(dialog), 10, 10);
    // Shown again without being closed, while both a reason and a block are left from the failed
    // save.
    open("Glue bus");
    EXPECT_EQ(dialog.getFailure(), "");
    dialog.discardPendingState();
}

TEST_F(SaveAsTest, CancelAndEscapeFreeTheBlockBeforeTellingTheDelegate)
{
    // Starts as true and is set back for each round, so a delegate that is not told at all fails
    // the check as well.
    bool pendingWhenTold = true;
    struct Delegate : RecordingSaveAsDelegate
    {
        // A local class cannot use the automatic variables of the function around it, so it
        // reaches the flag through a pointer.
        bool* pending = nullptr;
        void saveAsCancelled() override
        {
            *pending = dialog->hasPendingState();
            // Called after the flag has been taken, since the base version closes the dialog.
            RecordingSaveAsDelegate::saveAsCancelled();
        }
    } d;
    // Declared after its delegate and therefore destroyed before it.
    PMSaveAs own(&d);
    d.dialog = &own;
    d.pending = &pendingWhenTold;
    own.setBounds(13, 13, 344, 309);

    // The one-character name keeps Save greyed in both rounds: leaving the dialog must not depend
    // on a name that could be saved.
    for (bool escape : {false, true})
    {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        d.calls.clear();
        pendingWhenTold = true;
        own.show(4, current("G"), std::make_unique<juce::MemoryBlock>(stateBytes())); // Save greyed
        view.addAndMakeVisible(own);
        if (escape)
            own.textEditorEscapeKeyPressed(I::nameInput(own));
        else
            click(I::cancelButton(own), 10, 10);
        EXPECT_EQ(d.calls, std::vector<std::string>{"cancelled"});
        EXPECT_FALSE(pendingWhenTold);
        EXPECT_FALSE(own.hasPendingState());
        EXPECT_EQ(own.getParentComponent(), nullptr);
    }
}

TEST_F(SaveAsTest, ReturnSavesOnlyWhereSaveCouldBeClicked)
{
    open("Glue"); // Overwrite: Return does nothing
    dialog.textEditorReturnKeyPressed(I::nameInput(dialog));
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_TRUE(dialog.hasPendingState());

    // False suppresses the change message, so the dialog would not hear of the new name;
    // updateButtons() is called by hand to judge it.
    I::nameInput(dialog).setText("Glue 2", false);
    dialog.updateButtons();
    dialog.textEditorReturnKeyPressed(I::nameInput(dialog));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"confirmed 4 Glue 2"});
    EXPECT_FALSE(dialog.hasPendingState());

    // A second Return queued before the first closed the dialog finds it closed.
    dialog.textEditorReturnKeyPressed(I::nameInput(dialog));
    // The first Return has closed the dialog and used up its block, so neither late key may reach
    // the delegate: the count stays at 1 and no cancel follows the save.
    dialog.textEditorEscapeKeyPressed(I::nameInput(dialog));
    EXPECT_EQ(delegate.calls.size(), 1u);
}

TEST_F(SaveAsTest, TypingReturnAndEscapeReachTheDialogThroughItsField)
{
    auto& field = I::nameInput(dialog);
    open("Glue");
    flushMessages(); // the framework applies the shown name once more, later
    ASSERT_EQ(offered(), "overwrite");

    // With the whole text selected, "G" replaces "Glue" and is too short. The "x" then makes "Gx",
    // two characters that no preset has, so Save becomes usable.
    field.selectAll();
    field.insertTextAtCaret("G");
    flushMessages();
    EXPECT_EQ(offered(), "greyed");
    field.insertTextAtCaret("x");
    flushMessages();
    EXPECT_EQ(offered(), "save");

    // keyPressed returns true when the field takes the key. The field passes Return on to its
    // listener through a posted message, so the delegate has been told only after the flush.
    EXPECT_TRUE(field.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    flushMessages();
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"confirmed 4 Gx"});

    delegate.calls.clear();
    // Shows the dialog that has just saved and closed a second time, so one dialog must serve
    // several rounds.
    open("Glue");
    EXPECT_TRUE(field.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    flushMessages();
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"cancelled"});
    EXPECT_FALSE(dialog.hasPendingState());
}

TEST_F(SaveAsTest, TheBlockOutlivesADelegateThatDestroysTheDialogWhileSaving)
{
    auto doomed = std::make_unique<PMSaveAs>(&delegate);
    delegate.dialog = doomed.get();
    doomed->setBounds(13, 13, 344, 309);
    doomed->show(4, current("Glue bus"), std::make_unique<juce::MemoryBlock>(stateBytes()));
    view.addAndMakeVisible(*doomed);
    // Runs inside saveAsConfirmed, after close() and before the state is copied, so the dialog is
    // destroyed in the middle of its own click. The block therefore cannot belong to the dialog
    // during the call; something that outlives the dialog has to hold it.
    delegate.onConfirm = [&]
    {
        // Cleared first, so the delegate is not left with a pointer to a destroyed dialog.
        delegate.dialog = nullptr;
        doomed.reset();
    };

    click(I::saveButton(*doomed), 10, 10);
    EXPECT_EQ(doomed, nullptr);
    ASSERT_EQ(delegate.savedBytes.size(), 1u);
    EXPECT_EQ(delegate.savedBytes[0], stateBytes());
}

TEST_F(SaveAsTest, ABlockLeftPendingIsFreedByDiscardByAnotherShowOrWithTheDialog)
{
    open("Glue bus");
    dialog.discardPendingState();
    EXPECT_FALSE(dialog.hasPendingState());
    // Discarding must be repeatable, because callers may do it without knowing whether a save or
    // cancel has already used the block.
    dialog.discardPendingState(); // nothing left: nothing happens
    EXPECT_TRUE(delegate.calls.empty());

    open("Glue bus");
    open("Glue bus"); // replaces the first block, which goes

    // Never given a parent and destroyed while its block is pending, so its destructor has to free
    // it. The block from the last open() is still pending in the fixture's dialog and goes the
    // same way when the test ends.
    auto other = std::make_unique<PMSaveAs>(&delegate);
    other->show(4, current("Glue bus"), std::make_unique<juce::MemoryBlock>(stateBytes()));
    other.reset(); // the leak checker of the sanitizer build sees any block left behind
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(SaveAsTest, ButtonsAndLabelAreTheDialogsPicturesAtHalfTheirSize)
{
    // The names are the normal, pressed and disabled pictures in that order. Cancel and Overwrite
    // have no disabled picture of their own and reuse the normal one.
    expectButtonPictures(I::cancelButton(dialog), "pm_dialog_cancel2x_png", "pm_dialog_cancel_down2x_png",
                         "pm_dialog_cancel2x_png");
    expectButtonPictures(I::saveButton(dialog), "pm_dialog_save2x_png", "pm_dialog_save_down2x_png",
                         "pm_dialog_save_disabled2x_png");
    expectButtonPictures(I::overwriteButton(dialog), "pm_dialog_overwrite2x_png",
                         "pm_dialog_overwrite_down2x_png", "pm_dialog_overwrite2x_png");
    EXPECT_TRUE(delegate.calls.empty());

    // PRESET NAME just above the plate's left end.
    const auto label = embedded("pm_label_presetname2x_png");
    // An image that failed to load has null pixel data, and comparing null with null would prove
    // nothing.
    ASSERT_TRUE(label.isValid());
    const auto drawn = pictureDrawnBy(dialog);
    EXPECT_EQ(drawn.pixels, label.getPixelData());
    // The left edge is the plate's 72. The top is 11 above the plate, 144.9 - 11 = 133.9, and with
    // a height of 7 the label ends 4 above it.
    EXPECT_NEAR(drawn.destination.getX(), 72.0f, 1e-4);
    EXPECT_NEAR(drawn.destination.getY(), 133.9f, 1e-4);
    EXPECT_NEAR(drawn.destination.getWidth(), 53.0f, 1e-4);
    EXPECT_NEAR(drawn.destination.getHeight(), 7.0f, 1e-4);
}

TEST_F(SaveAsTest, TheFieldSitsOnItsPlateWithTheButtonsBelowIt)
{
    // a = 344 / 2 - 100 = 72, c = 309 / 2 - 9.6 = 144.9
    EXPECT_EQ(I::nameInput(dialog).getBounds(), juce::Rectangle<int>(72, 145, 200, 24));
    // Buttons line up with the field: 216 + 56 = 272 is the field's right end, 72 + 200. Their top
    // is 4 below its bottom, 145 + 24 + 4 = 173, and Cancel ends at 208, 8 left of Save.
    EXPECT_EQ(I::saveButton(dialog).getBounds(), juce::Rectangle<int>(216, 173, 56, 24));
    // The same bounds as Save, since one takes the place of the other.
    EXPECT_EQ(I::overwriteButton(dialog).getBounds(), juce::Rectangle<int>(216, 173, 56, 24));
    EXPECT_EQ(I::cancelButton(dialog).getBounds(), juce::Rectangle<int>(160, 173, 48, 24));

    // A component's child index is also its stacking order, with later children in front.
    EXPECT_EQ(dialog.getChildComponent(0), &I::cancelButton(dialog));
    EXPECT_EQ(dialog.getChildComponent(1), &I::saveButton(dialog));
    EXPECT_EQ(dialog.getChildComponent(2), &I::overwriteButton(dialog));
    EXPECT_EQ(dialog.getChildComponent(3), &I::nameInput(dialog));

    Painting painting(dialog);
    const auto& rects = painting.context->rects;
    ASSERT_FALSE(rects.empty());
    // The first rectangle is a translucent black over the whole dialog, so what lies behind it is
    // dimmed and not hidden.
    EXPECT_EQ(rects[0].area, juce::Rectangle<float>(0, 0, 344, 309));
    EXPECT_EQ(rects[0].colour, juce::Colour(0xaa000000));
    const auto& paths = painting.context->paths;
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].colour, juce::Colour(0xff333333));
    // The dark panel reaches 7 beyond the plate on each side: 72 - 7 = 65 and 200 + 2 * 7 = 214.
    EXPECT_NEAR(paths[0].area.getX(), 65.0f, 1e-4);
    EXPECT_NEAR(paths[0].area.getY(), 126.5f, 1e-4);
    EXPECT_NEAR(paths[0].area.getWidth(), 214.0f, 1e-4);
    EXPECT_NEAR(paths[0].area.getHeight(), 78.0f, 1e-4);
    EXPECT_EQ(paths[1].colour, juce::Colour(0xffeeeeee));
    EXPECT_NEAR(paths[1].area.getX(), 72.0f, 1e-4);
    // Painted at the exact 144.9, while the field on top has whole-pixel bounds and sits at 145.
    EXPECT_NEAR(paths[1].area.getY(), 144.9f, 1e-4);
    EXPECT_NEAR(paths[1].area.getWidth(), 200.0f, 1e-4);
    EXPECT_NEAR(paths[1].area.getHeight(), 24.0f, 1e-4);
}

TEST_F(SaveAsTest, TheFieldIsDarkTextOnTheLightPlateInTheRegularTypeface)
{
    auto& field = I::nameInput(dialog);
    EXPECT_FALSE(field.isMultiLine());
    EXPECT_EQ(field.getPasswordCharacter(), 0);
    EXPECT_FLOAT_EQ(field.getFont().getHeight(), 18.0f);
    EXPECT_EQ(field.getFont().getTypefaceName(), "Overpass");
    // Fully transparent, like the outlines and the shadow below, so the plate painted by the
    // dialog shows through the field.
    EXPECT_EQ(field.findColour(juce::TextEditor::backgroundColourId), juce::Colour(0x00000000));
    EXPECT_EQ(field.findColour(juce::TextEditor::textColourId), juce::Colour(0xff3d3d3d));
    // A selection swaps the two colours: the text colour becomes the background and the plate's
    // colour the text.
    EXPECT_EQ(field.findColour(juce::TextEditor::highlightColourId), juce::Colour(0xff3d3d3d));
    EXPECT_EQ(field.findColour(juce::TextEditor::highlightedTextColourId), juce::Colour(0xffeeeeee));
    EXPECT_EQ(field.findColour(juce::CaretComponent::caretColourId), juce::Colour(0xff3d3d3d));
    EXPECT_EQ(field.findColour(juce::TextEditor::outlineColourId), juce::Colour(0));
    EXPECT_EQ(field.findColour(juce::TextEditor::focusedOutlineColourId), juce::Colour(0));
    EXPECT_EQ(field.findColour(juce::TextEditor::shadowColourId), juce::Colour(0));

    open("Glue");
    EXPECT_FALSE(field.hasKeyboardFocus(false)) << "show leaves the focus where it was";
}
