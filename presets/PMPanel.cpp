/*
 * Lays out four picture buttons in two groups, one held to each end of the row, and translates
 * their clicks into the delegate's calls. The current preset affects nothing but whether Save is
 * enabled; the panel keeps no copy of it.
 */
#include "PMPanel.h"

#include "PMImages.h"

namespace
{
// The drawn sizes: half the 2x pictures' pixel sizes. The buttons are as wide as their
// pictures, truncated to whole pixels.
constexpr juce::Point<float> saveAsSize{72.0f, 24.0f};
constexpr juce::Point<float> saveSize{53.0f, 24.0f};
constexpr juce::Point<float> loadSize{60.0f, 24.0f};
constexpr juce::Point<float> exportSize{68.0f, 24.0f};
// The space between the two buttons of a group.
constexpr int gap = 8;
} // namespace

PMPanel::PMPanel(Delegate* newDelegate) : delegate(newDelegate)
{
    const auto saveAs = loadPanelImage("pm_saveas2x_png");
    saveAsButton.setImages(saveAs, loadPanelImage("pm_saveas_down2x_png"), saveAs, this, saveAsSize);
    // Save has a picture of its own for the disabled state because it is the one button here that
    // gets disabled. The others pass their normal picture again in that place.
    saveButton.setImages(loadPanelImage("pm_save2x_png"), loadPanelImage("pm_save_down2x_png"),
                         loadPanelImage("pm_save_disabled2x_png"), this, saveSize);
    const auto load = loadPanelImage("pm_load2x_png");
    loadButton.setImages(load, loadPanelImage("pm_load_down2x_png"), load, this, loadSize);
    const auto exportImage = loadPanelImage("pm_export2x_png");
    exportButton.setImages(exportImage, loadPanelImage("pm_export_down2x_png"), exportImage, this,
                           exportSize);

    addAndMakeVisible(saveAsButton);
    addAndMakeVisible(saveButton);
    addAndMakeVisible(loadButton);
    addAndMakeVisible(exportButton);
}

PMPanel::~PMPanel() = default;

void PMPanel::setPreset(PresetInfo preset)
{
    // Both flags are needed: a user preset that is not valid leaves Save disabled, as does a valid
    // one that is not the user's.
    saveButton.setButtonEnabled(preset.isUser && preset.valid);
}

void PMPanel::buttonClicked(PMSimpleButton* button)
{
    if (delegate == nullptr)
        return;
    // The buttons share this one callback and are told apart by address.
    if (button == &saveAsButton)
        delegate->saveAsClicked();
    else if (button == &saveButton)
        delegate->saveClicked();
    else if (button == &loadButton)
        delegate->loadClicked();
    else if (button == &exportButton)
        delegate->exportClicked();
}

void PMPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int saveWidth = (int)saveSize.x;
    const int saveAsWidth = (int)saveAsSize.x;
    const int loadWidth = (int)loadSize.x;
    const int exportWidth = (int)exportSize.x;

    saveButton.setBounds(0, 0, saveWidth, h);
    saveAsButton.setBounds(saveWidth + gap, 0, saveAsWidth, h);
    exportButton.setBounds(w - exportWidth, 0, exportWidth, h);
    // Counted back from the right edge. In a row 400 wide, Export starts at 332 and Load at 264,
    // while Save as ends at 133. Below a width of 269 the two groups would overlap.
    loadButton.setBounds(w - exportWidth - loadWidth - gap, 0, loadWidth, h);
}
