// The preset manager's controller, with the plug-in's side and the file dialogs played by
// stand-ins: a test answers the chooser with a file or a cancel.
#include "PresetManagerTestSupport.h"

#include <sys/stat.h>

namespace
{
using namespace manager_test;

// Remembers the dialog it was asked for; the test answers it.
class FakeChooser : public PresetFileChooser
{
public:
    // Keeps the callback and returns at once, so a test can check the state between the request
    // and the answer. One request is held at a time: a second one before answer() replaces the
    // first.
    void chooseFileToImport(Answer a) override
    {
        asked.push_back("import");
        pending = std::move(a);
    }
    void chooseFileToExport(Answer a) override
    {
        asked.push_back("export");
        pending = std::move(a);
    }
    // A file, or an empty one for a cancel; or the reason why the dialog gave no usable file.
    void answer(const juce::File& file, const juce::String& failure = {})
    {
        // A fatal assertion in a helper ends the helper, not the test that called it. An answer
        // with no request open therefore fails here, and the test runs on.
        ASSERT_TRUE(pending);
        // The callback is taken out and the member emptied before the call. If the callback asks
        // for another dialog, the new request then stays in pending; clearing afterwards would
        // wipe it out.
        auto a = std::move(pending);
        pending = nullptr;
        a(file, failure);
    }

    std::vector<std::string> asked;
    Answer pending;
};

// The editor's side: the plug-in's state as fifteen floats, the owner component.
class FakeProvider : public PresetManagerController::PresetDataProvider
{
public:
    std::unique_ptr<juce::MemoryBlock> getState() override
    {
        // Each call returns a new copy, so a later change to the state member does not reach a
        // block handed out before. The export test depends on this.
        return std::make_unique<juce::MemoryBlock>(state.data(), state.size());
    }
    void setState(const void* data, int size) override
    {
        // Copies the bytes, since the pointer may be good only during this call. Every call adds
        // an entry, so the size of applied tells how often a state was applied.
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        applied.emplace_back(bytes, bytes + size);
    }
    juce::Component* getOwnerComponent() override { return &owner; }

    Bytes state = presettest::payload(0.33f);
    std::vector<Bytes> applied;
    juce::Component owner;
};

class ControllerTest : public ::testing::Test
{
protected:
    // The preset is selected before build(), whose refresh then shows Default as the selected row.
    // Tests that expect nothing to change compare against that start.
    void SetUp() override
    {
        store = std::make_unique<PresetStore>(installed.tree.appData);
        ASSERT_TRUE(store->selectPreset(master, 0));
        provider.owner.setBounds(0, 0, 1024, 335);
        build();
        files.createDirectory();
    }
    void TearDown() override { files.deleteRecursively(); }

    // Also called within a test, to start again with a new view and a chooser that has been asked
    // nothing. The store and the provider stay, with what they hold.
    void build()
    {
        controller.reset();
        auto fake = std::make_unique<FakeChooser>();
        // The controller takes ownership of the chooser below, so the plain pointer is read before
        // the move. It is good until the next build() or the end of the fixture.
        chooser = fake.get();
        controller =
            std::make_unique<PresetManagerController>(store.get(), &provider, testStyle(), std::move(fake));
        controller->getView().setBounds(330, 0, 370, 335);
        controller->refresh();
    }

    PresetManagerView& view() { return controller->getView(); }
    PresetInfo current() { return store->getCurrentPreset(); }
    Rows presetRows() { return rowsOf(PresetManagerInspector::presetsList(view())); }
    // Writes into the test's own scratch folder, so these files are ones that a user would pick in
    // a dialog and not presets of the installed tree.
    juce::File file(const char* name, const Bytes& bytes)
    {
        return PresetTree::write(files.getChildFile(name), bytes);
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // controller goes before the provider and the store it was given pointers to, and its view
    // before the owner component.
    InstalledTree installed;
    std::unique_ptr<PresetStore> store;
    FakeProvider provider;
    FakeChooser* chooser = nullptr;
    std::unique_ptr<PresetManagerController> controller;
    // A name of its own: test processes run side by side.
    juce::File files = juce::File::getSpecialLocation(juce::File::tempDirectory)
                           .getChildFile("pilk-controller-test-" + juce::Uuid().toString());
};

TEST_F(ControllerTest, LoadsAStoredPresetsPayloadOrReportsThatNothingWasApplied)
{
    EXPECT_TRUE(controller->loadPreset(drums, 1));
    ASSERT_EQ(provider.applied.size(), 1u);
    // The expected bytes are the fifteen floats alone: the header of the stored file must not
    // reach the plug-in.
    EXPECT_EQ(provider.applied[0], presettest::payload(0.4f));

    // The store has already listed Snap as the third preset, so index 2 still names an entry and
    // the failure comes from reading its file.
    ASSERT_TRUE(installed.tree.category("02_Drums").getChildFile("03_Snap.pilkpreset").deleteFile());
    EXPECT_FALSE(controller->loadPreset(drums, 2));
    EXPECT_FALSE(controller->loadPreset(empty, 0));
    // Still the one state from the first load: a failed load must not hand over even a partial
    // one.
    EXPECT_EQ(provider.applied.size(), 1u);
}

// A bare block is 60 bytes, fifteen floats; a headed file is 76, with 16 bytes in front. Both
// cases carry the same floats and must apply the same 60 bytes.
TEST_F(ControllerTest, ImportsABareStateBlockAndAHeadedFileAndNamesTheStateAfterTheFile)
{
    struct Case
    {
        const char* fileName;
        Bytes bytes;
        // An imported file keeps its whole name without the extension: "01_Mine" stays as it is,
        // whereas the installed "01_Default.pilkpreset" is listed as "Default".
        const char* shownName;
    };
    const Case cases[] = {
        {"bare.pilkpreset", presettest::payload(0.61f), "bare"},
        {"01_Mine.pilkpreset", presetData(0.61f), "01_Mine"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        // The case before left the store with a current preset that is not valid, so each case
        // selects a stored one again. Otherwise the selection that the import must clear would be
        // missing from the start.
        ASSERT_TRUE(store->selectPreset(user, 0));
        build();
        ASSERT_EQ(presetRows().selected, std::vector<int>{0});
        provider.applied.clear();

        controller->importPreset();
        EXPECT_EQ(chooser->asked, std::vector<std::string>{"import"});
        EXPECT_TRUE(provider.applied.empty()); // nothing until the user has chosen
        chooser->answer(file(c.fileName, c.bytes));

        ASSERT_EQ(provider.applied.size(), 1u);
        EXPECT_EQ(provider.applied[0], presettest::payload(0.61f));
        EXPECT_FALSE(current().valid);
        EXPECT_EQ(current().name, c.shownName);
        const Bar bar = barOf(view().getRevealButton());
        EXPECT_EQ(bar.name, c.shownName);
        EXPECT_FALSE(bar.valid); // drawn in the not-loaded colour
        // Save writes over the current stored preset, and an imported state has none.
        EXPECT_FALSE(
            PresetPanelInspector::saveButton(PresetManagerInspector::panel(view())).isButtonEnabled());
        EXPECT_TRUE(presetRows().selected.empty());
    }
}

TEST_F(ControllerTest, AnImportThatIsNotAPresetOrTooLargeOrCancelledChangesNothing)
{
    // A header that is right for its size, but the size is past anything a preset can be:
    // refused before it is read.
    constexpr std::uint32_t large = 65 * 1024;
    // 66544 zero bytes and the 16 of the header make 66560, the size the header states. A mismatch
    // between the two therefore cannot be the reason for the refusal.
    Bytes oversized = presettest::withHeader(Bytes(large - 16, 0), presettest::productWord, large);
    const auto fifo = files.getChildFile("fifo.pilkpreset");
    // Opening a FIFO for reading normally waits for a writer. An import that did so before looking
    // at the kind of file would hang here instead of failing.
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto folder = files.getChildFile("folder.pilkpreset");
    folder.createDirectory();

    // What the overlay then says; nothing for a cancel.
    struct Case
    {
        const char* what;
        juce::File chosen;
        std::string message;
        juce::String failure = {}; // the dialog's own
    };
    // 61 bytes is one more than a bare state, so the length alone rules that reading out. The
    // wrong product code sits in a file of the right size, 76 bytes.
    const Case cases[] = {
        {"61 bytes without a header", file("long.pilkpreset", Bytes(61, 0)),
         "Import failed: not a preset file"},
        {"a wrong product code",
         file("other.pilkpreset", presettest::withHeader(presettest::payload(), 1, 76)),
         "Import failed: not a preset file"},
        {"65 KiB", file("large.pilkpreset", oversized), "Import failed: File too large"},
        {"a FIFO", fifo, "Import failed: Not a regular file"},
        {"a folder", folder, "Import failed: Is a directory"},
        {"gone", files.getChildFile("missing.pilkpreset"), "Import failed: No such file or directory"},
        {"cancelled", juce::File(), ""},
        {"a dialog that gave no usable file", juce::File(), "Import failed: the path changed",
         "the path changed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        controller->importPreset();
        chooser->answer(c.chosen, c.failure);

        EXPECT_EQ(view().getMessage().toStdString(), c.message);
        view().loadClicked(); // the next step takes the message away
        EXPECT_EQ(view().getMessage(), "");
        // The click on Load opened another request. It is cancelled here so that the next case
        // starts with none pending.
        chooser->answer(juce::File());
        // The list is not cleared between the cases, so a state applied by an earlier one would
        // show here too.
        EXPECT_TRUE(provider.applied.empty());
        EXPECT_TRUE(current().valid);
        EXPECT_EQ(current().name, "Default");
        EXPECT_EQ(barOf(view().getRevealButton()).name, "Default");
        EXPECT_EQ(presetRows().selected, std::vector<int>{0});
    }
}

TEST_F(ControllerTest, ExportReplacesALongerFileWithExactlyThePresetFileOfTheStateWhenAsked)
{
    // The new file has 76 bytes. Written over the old 500 without shortening it, it would leave
    // 424 bytes of the old content at the end.
    const auto target = file("old.pilkpreset", Bytes(500, 9));

    controller->exportPreset();
    EXPECT_EQ(chooser->asked, std::vector<std::string>{"export"});
    // What the plug-in does while the dialog is open is not what was asked to be exported.
    provider.state = presettest::payload(0.99f);
    chooser->answer(target);

    EXPECT_EQ(presettest::bytesOf(target), presetData(0.33f));
    // The target is the one entry in the folder: an export may not leave a temporary file beside
    // it.
    EXPECT_EQ(files.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

TEST_F(ControllerTest, ACancelledOrFailedExportLeavesTheFilesAsTheyWere)
{
    const auto existing = file("existing.pilkpreset", Bytes(200, 5));

    controller->exportPreset();
    chooser->answer(juce::File());
    EXPECT_EQ(presettest::bytesOf(existing), Bytes(200, 5));
    EXPECT_EQ(files.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    EXPECT_EQ(view().getMessage(), "");

    // A write that stops short, as on a full disk.
    controller->exportPreset();
    {
        // 40 bytes is less than the 76 to be written, so the write fails part of the way through.
        // The limit ends with this block, before the checks.
        const presettest::FileSizeLimit limit(40);
        chooser->answer(existing);
    }
    // Even the first bytes are the old ones, so the target must stay untouched until the new
    // content has been written in full.
    EXPECT_EQ(presettest::bytesOf(existing), Bytes(200, 5));
    EXPECT_EQ(files.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    EXPECT_EQ(view().getMessage(), "Export failed: File too large");

    // A folder that is not there, and a dialog that could not give a usable file.
    controller->exportPreset();
    // The export does not create the folder; the count at the end of the test would show it.
    chooser->answer(files.getChildFile("missing").getChildFile("x.pilkpreset"));
    EXPECT_EQ(view().getMessage(), "Export failed: No such file or directory");
    controller->exportPreset();
    chooser->answer(juce::File(), "the path changed");
    EXPECT_EQ(view().getMessage(), "Export failed: the path changed");
    EXPECT_EQ(files.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

// The file cannot go: the overlay says why, and the preset stays listed, current and savable.
TEST_F(ControllerTest, AFailedDeleteSaysWhyAndLeavesThePresetCurrent)
{
    ASSERT_TRUE(store->selectPreset(user, 0));
    controller->refresh();
    const auto mine = installed.tree.user().getChildFile("Mine.pilkpreset");
    // A folder with something in it takes the file's place under the same name. It can be removed
    // neither as a file nor as an empty folder, so the delete fails while the store still lists
    // the preset.
    ASSERT_TRUE(mine.deleteFile());
    PresetTree::write(mine.getChildFile("inside"), {1});

    controller->deletePreset(user, 0);
    EXPECT_EQ(view().getMessage(), "Delete failed: Is a directory");
    EXPECT_TRUE(current().valid);
    EXPECT_EQ(current().name, "Mine");
    const Rows rows = presetRows();
    EXPECT_EQ(rows.texts, (std::vector<std::string>{"Mine", "Zeta"}));
    EXPECT_EQ(rows.selected, std::vector<int>{0});
    EXPECT_TRUE(barOf(view().getRevealButton()).valid);
    EXPECT_TRUE(PresetPanelInspector::saveButton(PresetManagerInspector::panel(view())).isButtonEnabled());
}

TEST_F(ControllerTest, RefreshShowsTheCategoryOfTheCurrentPresetAlsoWhenItIsNotValid)
{
    ASSERT_TRUE(store->selectPreset(drums, 1));
    store->invalidateCurrentPreset();
    controller->refresh();

    EXPECT_EQ(PresetManagerInspector::shownCategory(view()), drums);
    const Rows rows = presetRows();
    EXPECT_EQ(rows.texts, (std::vector<std::string>{"Kit", "Room", "Snap"}));
    // The store still knows the category and the index, but a row is marked only for a valid
    // preset.
    EXPECT_TRUE(rows.selected.empty());
    EXPECT_FALSE(barOf(view().getRevealButton()).valid);
}

TEST_F(ControllerTest, DeletingTheCurrentPresetShowsItsCategoryWithNoRowSelected)
{
    ASSERT_TRUE(store->selectPreset(user, 0));
    controller->refresh();

    controller->deletePreset(user, 0);
    EXPECT_FALSE(installed.tree.user().getChildFile("Mine.pilkpreset").exists());
    EXPECT_FALSE(current().valid);
    EXPECT_EQ(current().name, "Mine");
    const Rows rows = presetRows();
    EXPECT_EQ(rows.texts, std::vector<std::string>{"Zeta"});
    // Zeta has moved up to index 0, where Mine was. Selecting by the old index would mark a preset
    // that was not loaded.
    EXPECT_TRUE(rows.selected.empty());
    const Bar bar = barOf(view().getRevealButton());
    EXPECT_EQ(bar.name, "Mine");
    EXPECT_FALSE(bar.valid);

    // The store refuses factory presets: nothing is deleted or shown again.
    controller->deletePreset(master, 0);
    EXPECT_TRUE(installed.tree.category("01_Master").getChildFile("01_Default.pilkpreset").existsAsFile());
    // Had the refused delete been followed by a refresh for its category, the list would now show
    // Master.
    EXPECT_EQ(PresetManagerInspector::shownCategory(view()), user);
}

TEST_F(ControllerTest, TheViewIsBuiltOnTheProvidersOwnerAndHandsTheStateOnForSaving)
{
    view().revealClicked();
    EXPECT_EQ(view().getParentComponent(), &provider.owner);
    const auto state = controller->getStateForSave();
    ASSERT_NE(state, nullptr);
    // The state is handed on as the provider gave it, without a header.
    EXPECT_EQ(presettest::bytesOf(*state), provider.state);
}
} // namespace
