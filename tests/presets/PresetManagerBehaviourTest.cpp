// What the preset manager's view does with what the user does: the lists, the arrows, the
// button row, the dialogs, opening and closing.
#include "PresetManagerTestSupport.h"

namespace
{
using namespace manager_test;

int scrollY(PMScrollableList& scroller)
{
    return scroller.getViewPositionY();
}

class BehaviourTest : public ViewTest
{
protected:
    // A store (and view) on the tree as it is now, with current at (category, index).
    void rebuild(int category, int index)
    {
        viewUnderTest.reset();
        store = std::make_unique<PresetStore>(installed.tree.appData);
        ASSERT_TRUE(store->selectPreset(category, index));
        makeView();
    }

    // Twenty more user presets: the user list is Mine, U01 ... U20, Zeta.
    void addManyUserPresets()
    {
        for (int i = 1; i <= 20; ++i)
            installed.tree.addUser(juce::String::formatted("U%02d.pilkpreset", i), presetData(0.05f * i));
    }

    // Enough categories that the category list scrolls: "More 04" to "More 15", one preset each.
    void addManyCategories()
    {
        for (int i = 4; i <= 15; ++i)
            installed.tree.addFactory(juce::String::formatted("%02d_More %02d", i, i), "01_Only.pilkpreset",
                                      presetData(0.01f * i));
    }

    PMSaveAs& saveAs() { return Inspector::saveAsDialog(view()); }
    PMModalDialogue& confirm() { return Inspector::confirmDialog(view()); }
    PMPanel& panel() { return Inspector::panel(view()); }
    void clickButton(PMSimpleButton& b) { click(b, 3.0f, 3.0f); }
    void typeName(const juce::String& name)
    {
        PresetPanelInspector::nameInput(saveAs()).setText(name, true);
        flushMessages();
    }
};

TEST_F(BehaviourTest, ThePresetListKeepsItsPositionForTheSameCategoryAndStartsAtTheTopForAnother)
{
    addManyUserPresets();
    rebuild(user, 0);
    open();
    auto& presets = Inspector::presetsScroller(view());

    struct Case
    {
        int shown;
        int expectedY;
    };
    // Scrolled to 100 (as far as the list goes) before each step.
    const Case cases[] = {{user, 100}, {drums, 0}, {user, 0}, {user, 100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown);
        presets.setViewPosition(0, 100);
        view().showCategory(c.shown);
        EXPECT_EQ(scrollY(presets), c.expectedY);
        EXPECT_EQ(Inspector::shownCategory(view()), c.shown);
    }
}

TEST_F(BehaviourTest, AClickOnACategoryRowShowsItsPresetsFromTheTopAndLeavesTheCategoryListWhereItWas)
{
    addManyCategories();
    addManyUserPresets();
    rebuild(0, 0);
    open();
    auto& categories = Inspector::categoriesScroller(view());
    categories.setViewPosition(0, 60);
    ASSERT_EQ(scrollY(categories), 60);
    Inspector::presetsScroller(view()).setViewPosition(0, 30);

    const int userRow = (int)store->getCategories().size() - 1;
    clickRow(Inspector::categoriesList(view()), userRow);

    EXPECT_EQ(Inspector::shownCategory(view()), userRow);
    EXPECT_EQ(scrollY(categories), 60);
    EXPECT_EQ(scrollY(Inspector::presetsScroller(view())), 0);
    EXPECT_EQ(rowsOf(Inspector::categoriesList(view())).selected, std::vector<int>{userRow});
    const Rows presets = rowsOf(Inspector::presetsList(view()));
    EXPECT_EQ(presets.texts.size(), 22u);
    // The current preset lies elsewhere: no row is selected, nothing was loaded.
    EXPECT_TRUE(presets.selected.empty());
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_EQ(current().category, 0);
}

TEST_F(BehaviourTest, TheArrowsStepAcrossACategoryBoundaryAndShowTheNewCategoryFromItsTop)
{
    addManyCategories();
    rebuild(master, 1); // Loud, the last preset of Master
    open();
    auto& categories = Inspector::categoriesScroller(view());
    categories.setViewPosition(0, 60);

    clickArrow(true);
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"load 1 0"});
    EXPECT_EQ(delegate->loadedFirstValues, std::vector<float>{0.3f});
    EXPECT_EQ(current().name, "Kit");
    EXPECT_EQ(Inspector::shownCategory(view()), drums);
    EXPECT_EQ(rowsOf(Inspector::categoriesList(view())).selected, std::vector<int>{drums});
    EXPECT_EQ(scrollY(categories), 0);
    EXPECT_EQ(rowsOf(Inspector::presetsList(view())).selected, std::vector<int>{0});
    EXPECT_EQ(barOf(view().getRevealButton()).name, "Kit");

    // And back again.
    clickArrow(false);
    EXPECT_EQ(delegate->calls.back(), "load 0 1");
    EXPECT_EQ(current().name, "Loud");
    EXPECT_EQ(Inspector::shownCategory(view()), master);
    EXPECT_EQ(barOf(view().getRevealButton()).name, "Loud");
}

TEST_F(BehaviourTest, APresetRowIsLoadedBeforeTheStoreSelectsIt)
{
    rebuild(master, 0);
    open();
    clickRow(Inspector::presetsList(view()), 1);

    ASSERT_EQ(delegate->calls, std::vector<std::string>{"load 0 1"});
    // While the load ran, the store still had Default.
    EXPECT_EQ(delegate->currentAtLoad.at(0).name, "Default");
    EXPECT_EQ(current().name, "Loud");
    EXPECT_TRUE(current().valid);
    EXPECT_EQ(barOf(view().getRevealButton()).name, "Loud");
    // The overlay stays open.
    EXPECT_TRUE(isOpen());
}

TEST_F(BehaviourTest, AFailedLoadFromARowChangesNothingAndTheRowCanBeTriedAgain)
{
    rebuild(master, 0);
    open();
    // Listed, but gone from the disk since.
    ASSERT_TRUE(installed.tree.category("01_Master").getChildFile("02_Loud.pilkpreset").deleteFile());

    for (int attempt = 1; attempt <= 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        clickRow(Inspector::presetsList(view()), 1);
        EXPECT_EQ(delegate->calls.size(), (size_t)attempt);
        EXPECT_EQ(current().name, "Default");
        EXPECT_TRUE(current().valid);
        EXPECT_EQ(rowsOf(Inspector::presetsList(view())).selected, std::vector<int>{0});
        EXPECT_EQ(barOf(view().getRevealButton()).name, "Default");
    }
}

// The store moves its current preset before the load; a failed load moves it back, so the
// host's next save does not name a preset whose values were never applied.
TEST_F(BehaviourTest, AFailedLoadFromAnArrowPutsTheStoresCurrentPresetBack)
{
    struct Case
    {
        const char* what;
        int category, index;
        const char* category_folder;
        const char* missing;
        const char* stays;
    };
    const Case cases[] = {
        {"within a category", master, 0, "01_Master", "02_Loud.pilkpreset", "Default"},
        {"across categories", master, 1, "02_Drums", "01_Kit.pilkpreset", "Loud"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        installed.tree.addFactory(c.category_folder, c.missing, presetData(0.3f));
        rebuild(c.category, c.index);
        open();
        ASSERT_TRUE(installed.tree.category(c.category_folder).getChildFile(c.missing).deleteFile());

        clickArrow(true);
        EXPECT_EQ(delegate->calls.size(), 1u);
        EXPECT_EQ(current().name, c.stays);
        EXPECT_TRUE(current().valid);
        EXPECT_EQ(current().category, c.category);
        EXPECT_EQ(current().index, c.index);
        EXPECT_EQ(barOf(view().getRevealButton()).name, c.stays);
        EXPECT_EQ(Inspector::shownCategory(view()), c.category);
        EXPECT_EQ(rowsOf(Inspector::categoriesList(view())).selected, std::vector<int>{c.category});
        installed.tree.addFactory(c.category_folder, c.missing, presetData(0.3f));
    }
}

TEST_F(BehaviourTest, AUserPresetIsDeletedOnlyThroughTheConfirmation)
{
    for (const bool confirmed : {false, true})
    {
        SCOPED_TRACE(confirmed);
        rebuild(user, 0);
        open();
        clickDelete(Inspector::presetsList(view()), 1);

        // The row was not selected by its bin; the question names the preset.
        EXPECT_EQ(rowsOf(Inspector::presetsList(view())).selected, std::vector<int>{0});
        ASSERT_EQ(confirm().getParentComponent(), &view());
        EXPECT_EQ(PresetPanelInspector::titleLabel(confirm()).getText(), "Delete preset?");
        EXPECT_EQ(PresetPanelInspector::messageLabel(confirm()).getText(), "Zeta");
        EXPECT_TRUE(delegate->calls.empty());

        clickButton(confirmed ? PresetPanelInspector::deleteButton(confirm())
                              : PresetPanelInspector::cancelButton(confirm()));
        EXPECT_EQ(confirm().getParentComponent(), nullptr);
        EXPECT_EQ(installed.tree.user().getChildFile("Zeta.pilkpreset").existsAsFile(), !confirmed);
        EXPECT_EQ(rowsOf(Inspector::presetsList(view())).texts,
                  (confirmed ? std::vector<std::string>{"Mine"} : std::vector<std::string>{"Mine", "Zeta"}));
        EXPECT_EQ(delegate->calls,
                  (confirmed ? std::vector<std::string>{"delete 3 1"} : std::vector<std::string>{}));
        EXPECT_TRUE(isOpen());
        if (!confirmed)
            continue;
        // Put back for the next case.
        installed.tree.addUser("Zeta.pilkpreset", presetData(0.6f));
    }
}

TEST_F(BehaviourTest, SaveWritesTheCurrentStateOverTheCurrentUserPreset)
{
    rebuild(user, 1);
    open();
    delegate->stateFirstValue = 0.9f;
    clickButton(PresetPanelInspector::saveButton(panel()));

    EXPECT_EQ(delegate->calls, std::vector<std::string>{"state"});
    EXPECT_FLOAT_EQ(firstValueOf(installed.tree.user().getChildFile("Zeta.pilkpreset")), 0.9f);
    EXPECT_FLOAT_EQ(firstValueOf(installed.tree.user().getChildFile("Mine.pilkpreset")), 0.5f);
    EXPECT_EQ(current().name, "Zeta");
    EXPECT_TRUE(current().valid);
    EXPECT_TRUE(isOpen());

    // A host state that names nothing made the current preset not valid since the row was
    // set: Save no longer writes.
    store->invalidateCurrentPreset();
    clickButton(PresetPanelInspector::saveButton(panel()));
    EXPECT_EQ(delegate->calls.size(), 1u);
}

TEST_F(BehaviourTest, SaveAsWithANewNameSavesIntoTheUserCategoryAndShowsIt)
{
    rebuild(drums, 1); // a factory preset: the target is the user category all the same
    open();
    clickButton(PresetPanelInspector::saveAsButton(panel()));
    ASSERT_EQ(saveAs().getParentComponent(), &view());
    EXPECT_EQ(PresetPanelInspector::nameInput(saveAs()).getText(), "Room");
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"state"});

    typeName("Fresh");
    EXPECT_TRUE(PresetPanelInspector::saveButton(saveAs()).isVisible());
    EXPECT_FALSE(PresetPanelInspector::overwriteButton(saveAs()).isVisible());
    clickButton(PresetPanelInspector::saveButton(saveAs()));

    EXPECT_EQ(saveAs().getParentComponent(), nullptr);
    EXPECT_FALSE(saveAs().hasPendingState());
    EXPECT_FLOAT_EQ(firstValueOf(installed.tree.user().getChildFile("Fresh.pilkpreset")), 0.75f);
    EXPECT_EQ(current().name, "Fresh");
    EXPECT_TRUE(current().isUser);
    EXPECT_EQ(Inspector::shownCategory(view()), user);
    const Rows rows = rowsOf(Inspector::presetsList(view()));
    EXPECT_EQ(rows.texts, (std::vector<std::string>{"Fresh", "Mine", "Zeta"}));
    EXPECT_EQ(rows.selected, std::vector<int>{0});
    EXPECT_EQ(barOf(view().getRevealButton()).name, "Fresh");
    EXPECT_TRUE(isOpen());
}

// The store saves a name that differs only in letter case into the existing preset's file,
// as a file system that ignores case would: so the dialog offers Overwrite, never a Save that
// would replace another preset without asking.
TEST_F(BehaviourTest, SaveAsUnderAnExistingNameInAnotherCaseAsksToOverwrite)
{
    rebuild(user, 0);
    open();
    clickButton(PresetPanelInspector::saveAsButton(panel()));

    for (const char* name : {"Zeta", "zeta", "ZETA"})
    {
        SCOPED_TRACE(name);
        typeName(name);
        EXPECT_FALSE(PresetPanelInspector::saveButton(saveAs()).isVisible());
        EXPECT_TRUE(PresetPanelInspector::overwriteButton(saveAs()).isVisible());
    }
    typeName("Zetas");
    EXPECT_TRUE(PresetPanelInspector::saveButton(saveAs()).isVisible());

    typeName("zeta");
    clickButton(PresetPanelInspector::overwriteButton(saveAs()));
    EXPECT_FLOAT_EQ(firstValueOf(installed.tree.user().getChildFile("Zeta.pilkpreset")), 0.75f);
    EXPECT_EQ(installed.tree.user().getNumberOfChildFiles(juce::File::findFiles), 2);
    EXPECT_EQ(rowsOf(Inspector::presetsList(view())).texts, (std::vector<std::string>{"Mine", "Zeta"}));
    EXPECT_EQ(current().name, "Zeta");
}

// Two instances of the plug-in in one project share the user folder. What the other one
// saved shows when the overlay opens, and Save as never replaces it without asking: the
// folder is read when the dialog opens, and again when Save is clicked.
TEST_F(BehaviourTest, AnotherInstancesPresetsShowWhenTheOverlayOpensAndAreNeverReplacedUnasked)
{
    rebuild(user, 0);
    open();
    PresetStore other(installed.tree.appData);
    const auto saveIn = [&other](const char* name, float first)
    {
        const auto body = presettest::payload(first);
        juce::MemoryBlock state(body.data(), body.size());
        ASSERT_TRUE(other.saveUserPreset(state, name, user));
    };
    const auto vox = installed.tree.user().getChildFile("Vox.pilkpreset");
    auto& nameField = PresetPanelInspector::nameInput(saveAs());

    saveIn("Vox", 0.2f);
    clickButton(PresetPanelInspector::saveAsButton(panel()));
    typeName("Vox");
    EXPECT_TRUE(PresetPanelInspector::overwriteButton(saveAs()).isVisible());
    EXPECT_FALSE(PresetPanelInspector::saveButton(saveAs()).isVisible());
    saveAs().textEditorReturnKeyPressed(nameField); // Return is never Overwrite
    EXPECT_FLOAT_EQ(firstValueOf(vox), 0.2f);
    EXPECT_EQ(rowsOf(Inspector::presetsList(view())).texts,
              (std::vector<std::string>{"Mine", "Vox", "Zeta"}));
    clickButton(PresetPanelInspector::cancelButton(saveAs()));

    // Saved by the other instance while the dialog is open, after Save was offered.
    clickButton(PresetPanelInspector::saveAsButton(panel()));
    typeName("Vox 2");
    ASSERT_TRUE(PresetPanelInspector::saveButton(saveAs()).isVisible());
    saveIn("Vox 2", 0.3f);
    clickButton(PresetPanelInspector::saveButton(saveAs()));
    const auto vox2 = installed.tree.user().getChildFile("Vox 2.pilkpreset");
    EXPECT_FLOAT_EQ(firstValueOf(vox2), 0.3f);
    EXPECT_EQ(saveAs().getParentComponent(), &view());
    EXPECT_EQ(saveAs().getFailure(), "A preset named Vox 2 exists already");
    EXPECT_TRUE(PresetPanelInspector::overwriteButton(saveAs()).isVisible());
    EXPECT_EQ(current().name, "Mine");
    clickButton(PresetPanelInspector::overwriteButton(saveAs()));
    EXPECT_FLOAT_EQ(firstValueOf(vox2), 0.75f);
    EXPECT_EQ(saveAs().getParentComponent(), nullptr);
    EXPECT_EQ(current().name, "Vox 2");

    // Opened again, the overlay lists what the other instance saved and has lost what it
    // deleted; the current preset, whose file went, is no longer shown as loaded.
    view().backgroundClicked();
    saveIn("Wave", 0.4f);
    ASSERT_TRUE(vox2.deleteFile());
    open();
    EXPECT_EQ(rowsOf(Inspector::presetsList(view())).texts,
              (std::vector<std::string>{"Mine", "Vox", "Wave", "Zeta"}));
    EXPECT_FALSE(current().valid);
    EXPECT_FALSE(barOf(view().getRevealButton()).valid);
    EXPECT_FALSE(PresetPanelInspector::saveButton(panel()).isButtonEnabled());
}

// Presets that show the same name ("ab" and "a.b", "Glue" and "glue") each keep their own
// file: Save on a row writes that row's preset, and after Save as under a dotted name the
// next Save goes to the new preset, not to the one current before.
TEST_F(BehaviourTest, SaveWritesTheSelectedPresetsOwnFile)
{
    for (const char* name : {"a.b", "ab", "Base", "Glue", "glue"})
        installed.tree.addUser(juce::String(name) + ".pilkpreset", presetData(0.1f));
    rebuild(user, 0);
    open();
    const std::vector<std::string> names{"ab", "ab", "Base", "Glue", "glue", "Mine", "Zeta"};
    ASSERT_EQ(rowsOf(Inspector::presetsList(view())).texts, names);
    const auto fileOf = [this](const char* name)
    { return installed.tree.user().getChildFile(juce::String(name) + ".pilkpreset"); };
    const char* files[] = {"a.b", "ab", "Base", "Glue", "glue"};

    for (const int row : {1, 0, 4, 3})
    {
        SCOPED_TRACE(files[row]);
        clickRow(Inspector::presetsList(view()), row);
        delegate->stateFirstValue = 0.5f + 0.1f * (float)row;
        clickButton(PresetPanelInspector::saveButton(panel()));
        EXPECT_FLOAT_EQ(firstValueOf(fileOf(files[row])), delegate->stateFirstValue);
        EXPECT_EQ(current().path, fileOf(files[row]).getFullPathName());
        EXPECT_EQ(rowsOf(Inspector::presetsList(view())).texts, names);
    }
    EXPECT_FLOAT_EQ(firstValueOf(fileOf("Base")), 0.1f);

    clickRow(Inspector::presetsList(view()), 2); // Base
    ASSERT_EQ(current().name, "Base");
    clickButton(PresetPanelInspector::saveAsButton(panel()));
    typeName("Lead v2.1");
    delegate->stateFirstValue = 0.3f;
    clickButton(PresetPanelInspector::saveButton(saveAs()));
    EXPECT_EQ(current().name, "Lead v21");
    EXPECT_EQ(barOf(view().getRevealButton()).name, "Lead v21");
    delegate->stateFirstValue = 0.35f;
    clickButton(PresetPanelInspector::saveButton(panel()));
    EXPECT_FLOAT_EQ(firstValueOf(fileOf("Lead v2.1")), 0.35f);
    EXPECT_FLOAT_EQ(firstValueOf(fileOf("Base")), 0.1f);
}

// The disk is full: the user sees why, and nothing is named as saved.
TEST_F(BehaviourTest, AFailedSaveSaysWhyAndNothingLooksSaved)
{
    rebuild(user, 1); // Zeta
    open();
    const auto zeta = installed.tree.user().getChildFile("Zeta.pilkpreset");
    delegate->stateFirstValue = 0.9f;
    {
        const presettest::FileSizeLimit limit(40);
        clickButton(PresetPanelInspector::saveButton(panel()));
    }
    EXPECT_EQ(view().getMessage(), "Save failed: File too large");
    EXPECT_FLOAT_EQ(firstValueOf(zeta), 0.6f);
    EXPECT_TRUE(current().valid);
    EXPECT_EQ(current().name, "Zeta");
    clickRow(Inspector::categoriesList(view()), drums); // the next step takes the message away
    EXPECT_EQ(view().getMessage(), "");

    clickButton(PresetPanelInspector::saveAsButton(panel()));
    typeName("Fresh");
    {
        const presettest::FileSizeLimit limit(40);
        clickButton(PresetPanelInspector::saveButton(saveAs()));
    }
    EXPECT_EQ(saveAs().getParentComponent(), &view());
    EXPECT_EQ(saveAs().getFailure(), "File too large");
    EXPECT_TRUE(saveAs().hasPendingState());
    EXPECT_FALSE(installed.tree.user().getChildFile("Fresh.pilkpreset").exists());
    EXPECT_EQ(current().name, "Zeta");
    EXPECT_EQ(barOf(view().getRevealButton()).name, "Zeta");

    // With room again, the same dialog saves the state it was opened with.
    delegate->stateFirstValue = 0.1f;
    clickButton(PresetPanelInspector::saveButton(saveAs()));
    EXPECT_EQ(saveAs().getParentComponent(), nullptr);
    EXPECT_FLOAT_EQ(firstValueOf(installed.tree.user().getChildFile("Fresh.pilkpreset")), 0.9f);
    EXPECT_EQ(current().name, "Fresh");
}

TEST_F(BehaviourTest, ThePressOnTheBackdropClosesTheOverlayAndItsDialogsWithoutSavingOrDeleting)
{
    rebuild(user, 0);
    for (const char* dialog : {"save as", "confirm"})
    {
        SCOPED_TRACE(dialog);
        open();
        if (std::string(dialog) == "save as")
        {
            clickButton(PresetPanelInspector::saveAsButton(panel()));
            typeName("Never");
            ASSERT_TRUE(saveAs().hasPendingState());
        }
        else
        {
            clickDelete(Inspector::presetsList(view()), 0);
        }

        Inspector::background(view()).mouseDown(mouseAt(Inspector::background(view()), 5.0f, 5.0f));

        EXPECT_FALSE(isOpen());
        EXPECT_EQ(Inspector::background(view()).getParentComponent(), nullptr);
        EXPECT_EQ(saveAs().getParentComponent(), nullptr);
        EXPECT_EQ(confirm().getParentComponent(), nullptr);
        EXPECT_FALSE(saveAs().hasPendingState());
        EXPECT_EQ(installed.tree.user().getNumberOfChildFiles(juce::File::findFiles), 2);
        EXPECT_FALSE(installed.tree.user().getChildFile("Never.pilkpreset").exists());
    }
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"state"});
}

TEST_F(BehaviourTest, OpeningPutsTheBackdropAndTheViewOnTopOfTheOwnerAndReopeningShowsTheListsAsLeft)
{
    addManyCategories();
    addManyUserPresets();
    rebuild(0, 0);
    juce::Component other;
    owner.addAndMakeVisible(other);

    open();
    const int n = owner.getNumChildComponents();
    ASSERT_GE(n, 3);
    EXPECT_EQ(owner.getChildComponent(n - 1), &view());
    EXPECT_EQ(owner.getChildComponent(n - 2), &Inspector::background(view()));
    EXPECT_EQ(Inspector::background(view()).getBounds(), owner.getLocalBounds());
    EXPECT_TRUE(view().isVisible());

    const int userRow = (int)store->getCategories().size() - 1;
    Inspector::categoriesScroller(view()).setViewPosition(0, 80);
    clickRow(Inspector::categoriesList(view()), userRow);
    Inspector::presetsScroller(view()).setViewPosition(0, 120);
    const Rows rows = rowsOf(Inspector::presetsList(view()));

    view().backgroundClicked();
    ASSERT_FALSE(isOpen());
    open();
    EXPECT_EQ(scrollY(Inspector::categoriesScroller(view())), 80);
    EXPECT_EQ(scrollY(Inspector::presetsScroller(view())), 120);
    EXPECT_EQ(rowsOf(Inspector::presetsList(view())).texts, rows.texts);
    EXPECT_EQ(Inspector::shownCategory(view()), userRow);
    owner.removeChildComponent(&other);
}

TEST_F(BehaviourTest, TheArrowsAreOfferedAsTheStoreCanStep)
{
    struct Case
    {
        int category, index;
        bool previous, next;
    };
    const Case cases[] = {
        {master, 0, false, true},
        {master, 1, true, true},
        {user, 1, true, false}, // the last preset of the last category
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.category) + " " + std::to_string(c.index));
        rebuild(c.category, c.index);
        EXPECT_EQ(view().hasPrevious(), c.previous);
        EXPECT_EQ(view().hasNext(), c.next);
        auto& bar = view().getRevealButton();
        EXPECT_EQ(PresetPanelInspector::previousButton(bar).isButtonEnabled(), c.previous);
        EXPECT_EQ(PresetPanelInspector::nextButton(bar).isButtonEnabled(), c.next);
    }
    store->invalidateCurrentPreset();
    EXPECT_FALSE(view().hasPrevious());
    EXPECT_FALSE(view().hasNext());
}
} // namespace
