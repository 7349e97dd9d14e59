// The button row: which preset enables Save, the clicks, the layout.

#include "PanelTestSupport.h"

using namespace panel_test;
using I = PresetPanelInspector;

namespace
{
// Checks a row of four buttons: where each one sits, which delegate call its click makes and when
// Save can be pressed. Clicks go out to a delegate that records their names in order, and
// setPreset brings in the preset that decides whether Save is enabled. The other three buttons
// stay enabled whatever the preset. Repaints are recorded too, since a preset that does not change
// Save must not cause any.
class RecordingPanelDelegate : public PMPanel::Delegate
{
public:
    void saveAsClicked() override { calls.push_back("saveAs"); }
    void saveClicked() override { calls.push_back("save"); }
    void loadClicked() override { calls.push_back("load"); }
    void exportClicked() override { calls.push_back("export"); }
    std::vector<std::string> calls;
};

PresetInfo preset(bool valid, bool isUser)
{
    PresetInfo p;
    p.valid = valid;
    p.isUser = isUser;
    p.name = "Glue";
    return p;
}

// The row as the view lays it out: 325 x 24.
class ButtonRowTest : public ::testing::Test
{
protected:
    // Setting the bounds lays the buttons out. The row's own position does not enter the expected
    // bounds below, as a child's bounds are relative to its parent.
    void SetUp() override
    {
        row.setBounds(23, 20, 325, 24);
        row.setVisible(true);
    }

    RecordingPanelDelegate delegate;
    PMPanel row{&delegate};
};
} // namespace

TEST_F(ButtonRowTest, LaysOutSaveAndSaveAsLeftAndLoadAndExportRight)
{
    // From the left, 53 + 8 = 61 starts Save As. From the right, 325 - 68 = 257 starts Export and
    // 257 - 8 - 60 = 189 starts Load, so a wider row would open the gap in the middle, here 133 to
    // 189.
    EXPECT_EQ(I::saveButton(row).getBounds(), juce::Rectangle<int>(0, 0, 53, 24));
    EXPECT_EQ(I::saveAsButton(row).getBounds(), juce::Rectangle<int>(61, 0, 72, 24));
    EXPECT_EQ(I::loadButton(row).getBounds(), juce::Rectangle<int>(189, 0, 60, 24));
    EXPECT_EQ(I::exportButton(row).getBounds(), juce::Rectangle<int>(257, 0, 68, 24));

    // The order of the children is not the order on screen: Save As comes before Save.
    EXPECT_EQ(row.getChildComponent(0), &I::saveAsButton(row));
    EXPECT_EQ(row.getChildComponent(1), &I::saveButton(row));
    EXPECT_EQ(row.getChildComponent(2), &I::loadButton(row));
    EXPECT_EQ(row.getChildComponent(3), &I::exportButton(row));
    EXPECT_TRUE(Painting(row).context->rects.empty()) << "no background of its own";
}

TEST_F(ButtonRowTest, EachButtonReportsItsOwnClick)
{
    click(I::saveButton(row), 10, 10);
    click(I::saveAsButton(row), 10, 10);
    click(I::loadButton(row), 10, 10);
    click(I::exportButton(row), 10, 10);
    // One entry for each click, so a button that reported twice or called a neighbour's method
    // would fail.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"save", "saveAs", "load", "export"}));
}

TEST_F(ButtonRowTest, OnlyAValidUserPresetEnablesSave)
{
    PresetInfo imported; // what the store holds after an import: not valid, not a user preset
    imported.name = "From a file";
    imported.path = "/tmp/From a file.pilkpreset";

    struct Case
    {
        const char* what;
        PresetInfo preset;
        bool saveEnabled;
    };
    // The cases run on one row in this order. The valid user preset comes back after two that
    // disable Save, so enabling it again is tested as well as disabling it.
    const Case cases[] = {
        {"valid user preset", preset(true, true), true},
        {"valid factory preset", preset(true, false), false},
        {"user preset that is not valid", preset(false, true), false},
        {"valid user preset again", preset(true, true), true},
        {"an imported file's record", imported, false},
    };
    EXPECT_TRUE(I::saveButton(row).isButtonEnabled()) << "enabled until the first preset";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        row.setPreset(c.preset);
        EXPECT_EQ(I::saveButton(row).isButtonEnabled(), c.saveEnabled);
        EXPECT_TRUE(I::saveAsButton(row).isButtonEnabled());
        EXPECT_TRUE(I::loadButton(row).isButtonEnabled());
        EXPECT_TRUE(I::exportButton(row).isButtonEnabled());
    }
}

TEST_F(ButtonRowTest, EachButtonShowsItsOwnPicturesAtHalfTheirSize)
{
    expectButtonPictures(I::saveAsButton(row), "pm_saveas2x_png", "pm_saveas_down2x_png", "pm_saveas2x_png");
    // Save alone has a picture of its own for the disabled state; the others are expected to show
    // their normal one.
    expectButtonPictures(I::saveButton(row), "pm_save2x_png", "pm_save_down2x_png", "pm_save_disabled2x_png");
    expectButtonPictures(I::loadButton(row), "pm_load2x_png", "pm_load_down2x_png", "pm_load2x_png");
    expectButtonPictures(I::exportButton(row), "pm_export2x_png", "pm_export_down2x_png", "pm_export2x_png");
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(ButtonRowTest, ADisabledSaveIsGreyedAndIgnoresClicks)
{
    row.setPreset(preset(true, false));
    click(I::saveButton(row), 10, 10);
    EXPECT_TRUE(delegate.calls.empty());
    // Compares the shared pixel object, not colours: the button must draw the very image loaded
    // under that name.
    EXPECT_EQ(pictureDrawnBy(I::saveButton(row)).pixels, embedded("pm_save_disabled2x_png").getPixelData());
}

TEST_F(ButtonRowTest, APresetThatLeavesSaveAsItWasRepaintsNothing)
{
    auto& repaints = recordRepaints(row);
    row.setPreset(preset(true, true)); // enabled already
    EXPECT_TRUE(repaints.areas.empty());

    row.setPreset(preset(true, false));
    // Save is the only area repainted, in the row's coordinates, and the row as a whole is not.
    EXPECT_EQ(repaints.areas, std::vector<juce::Rectangle<int>>{I::saveButton(row).getBounds()});
    repaints.clear();
    // One is not valid and the other is neither valid nor a user preset, so Save stays disabled
    // through both.
    row.setPreset(preset(false, true));
    row.setPreset(preset(false, false));
    EXPECT_TRUE(repaints.areas.empty());
    EXPECT_EQ(repaints.wholeRepaints, 0);
}
