// The preset manager's view and controller on a throw-away preset tree, with the plug-in's
// side played by a recording stand-in.
#pragma once

#include "PanelTestSupport.h"

#include <PresetManagerController.h>
#include <PresetManagerView.h>
#include <PresetTree.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The view's insides, for the tests.
struct PresetManagerInspector
{
    using View = PresetManagerView;

    static PMModalDialogue& confirmDialog(View& v) { return v.confirmDialog; }
    static PMSaveAs& saveAsDialog(View& v) { return v.saveAsDialog; }
    static PresetManagerView::Background& background(View& v) { return v.background; }
    static PMScrollableList& categoriesScroller(View& v) { return v.categoriesScroller; }
    static PMScrollableList& presetsScroller(View& v) { return v.presetsScroller; }
    static PMList& categoriesList(View& v) { return v.categoriesList; }
    static PMList& presetsList(View& v) { return v.presetsList; }
    static PMPanel& panel(View& v) { return v.panel; }
    static int shownCategory(const View& v) { return v.shownCategory; }

    // The eleven pictures, in the order they are loaded.
    static std::vector<std::pair<const char*, const juce::Image*>> pictures(const View& v)
    {
        return {{"plateTop", &v.plateTop},
                {"plateLeft", &v.plateLeft},
                {"plateBottom", &v.plateBottom},
                {"plateRight", &v.plateRight},
                {"plateTopLeft", &v.plateTopLeft},
                {"plateTopRight", &v.plateTopRight},
                {"plateBottomLeft", &v.plateBottomLeft},
                {"plateBottomRight", &v.plateBottomRight},
                {"plateCentre", &v.plateCentre},
                {"categoryLabel", &v.categoryLabel},
                {"presetLabel", &v.presetLabel}};
    }
    static void dropPlateCentre(View& v) { v.plateCentre = juce::Image(); }
};

namespace manager_test
{
using namespace panel_test;
using presettest::Bytes;
using presettest::PresetTree;

// A bar style as the editor's, with plain grey arrows.
PMStyle testStyle();

// The rows of a list: their texts, which are selected, which have a delete button.
struct Rows
{
    std::vector<std::string> texts;
    std::vector<int> selected; // row positions
    std::vector<int> deletable;
};
Rows rowsOf(PMList& list);

// The name the bar shows and whether it shows it as loaded.
struct Bar
{
    std::string name;
    bool valid;
};
Bar barOf(PMRevealButton& bar);

// A preset file whose first value is first, so tests tell presets apart by their data.
inline Bytes presetData(float first)
{
    return presettest::presetFile(first);
}

// The installed presets of every test here:
//   0 "Master": "Default" (0.1), "Loud" (0.2)
//   1 "Drums":  "Kit" (0.3), "Room" (0.4), "Snap" (0.45)
//   2 "Empty":  none
//   3 "User Presets": "Mine" (0.5), "Zeta" (0.6)
struct InstalledTree
{
    PresetTree tree;

    InstalledTree()
    {
        tree.addFactory("01_Master", "01_Default.pilkpreset", presetData(0.1f));
        tree.addFactory("01_Master", "02_Loud.pilkpreset", presetData(0.2f));
        tree.addFactory("02_Drums", "01_Kit.pilkpreset", presetData(0.3f));
        tree.addFactory("02_Drums", "02_Room.pilkpreset", presetData(0.4f));
        tree.addFactory("02_Drums", "03_Snap.pilkpreset", presetData(0.45f));
        tree.addEmptyCategory("03_Empty");
        tree.addUser("Mine.pilkpreset", presetData(0.5f));
        tree.addUser("Zeta.pilkpreset", presetData(0.6f));
    }
};

constexpr int master = 0, drums = 1, empty = 2, user = 3;

// The plug-in's side and the view's delegate in one, recording what it is asked. Loads go
// through the store as the controller's do; a preset can be made to fail.
class RecordingDelegate : public PresetManagerView::Delegate
{
public:
    explicit RecordingDelegate(PresetStore& s) : store(s) {}

    bool loadPreset(int category, int index) override;
    std::unique_ptr<juce::MemoryBlock> getStateForSave() override;
    void importPreset() override { calls.push_back("import"); }
    void exportPreset() override { calls.push_back("export"); }
    void deletePreset(int category, int index) override;

    PresetStore& store;
    PresetManagerView* view = nullptr; // to show the category again after a delete
    std::vector<std::string> calls;
    // The store's current preset as each load found it, to tell load from select.
    std::vector<PresetInfo> currentAtLoad;
    std::vector<float> loadedFirstValues;
    float stateFirstValue = 0.75f; // what getStateForSave hands out
};

// A 1024 x 335 owner, as the editor is, with a view on the tree's store, laid out as the
// editor lays it out. The owner is visible so repaints travel; nothing is on a desktop.
class ViewTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the view (again), after the test has set up the store's current preset.
    void makeView();
    PresetManagerView& view() { return *viewUnderTest; }

    void open() { view().revealClicked(); }
    bool isOpen() { return view().getParentComponent() == &owner; }
    PresetInfo current() { return store->getCurrentPreset(); }
    float firstValueOf(const juce::File& file);

    // A click on the row at position row of a list, as the user makes it.
    void clickRow(PMList& list, int row);
    // A click on a row's delete button.
    void clickDelete(PMList& list, int row);
    // A click on one of the bar's arrows.
    void clickArrow(bool next);

    InstalledTree installed;
    std::unique_ptr<PresetStore> store;
    juce::Component owner;
    std::unique_ptr<RecordingDelegate> delegate;
    std::unique_ptr<PresetManagerView> viewUnderTest;
};

using Inspector = PresetManagerInspector;
} // namespace manager_test
