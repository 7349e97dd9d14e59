#include "PresetManagerView.h"

#include "PMImages.h"
#include "PMOverlayLayout.h"

#include <BinaryData.h>

//==============================================================================
// The backdrop.

void PresetManagerView::Background::mouseDown(const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->backgroundClicked();
}

void PresetManagerView::Background::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0x99000000));
}

//==============================================================================
// Construction, layout and drawing.

PresetManagerView::PresetManagerView(PresetStore* presetStore, juce::Component* ownerComponent,
                                     Delegate* viewDelegate, const PMStyle& style)
    : confirmDialog(this, this), saveAsDialog(this), delegate(viewDelegate), revealButton(this, style),
      categoriesList(this, categoriesListId), presetsList(this, presetsListId), panel(this),
      store(presetStore), owner(ownerComponent)
{
    background.delegate = this;

    presetsScroller.setupList(&presetsList);
    categoriesScroller.setupList(&categoriesList);
    addAndMakeVisible(categoriesScroller);
    addAndMakeVisible(presetsScroller);

    // The categories never change while the plug-in runs: their list is built once.
    const auto categories = store->getCategories();
    const PresetInfo current = store->getCurrentPreset();
    for (size_t i = 0; i < categories.size(); ++i)
        categoriesList.addItem(categories[i].displayName, categories[i].index, false,
                               current.category == (int)i);

    plateTop = loadPanelImage("pm_plate_top2x_png");
    plateLeft = loadPanelImage("pm_plate_left2x_png");
    plateBottom = loadPanelImage("pm_plate_bottom2x_png");
    plateRight = loadPanelImage("pm_plate_right2x_png");
    plateTopLeft = loadPanelImage("pm_plate_topleft2x_png");
    plateTopRight = loadPanelImage("pm_plate_topright2x_png");
    plateBottomLeft = loadPanelImage("pm_plate_bottomleft2x_png");
    plateBottomRight = loadPanelImage("pm_plate_bottomright2x_png");
    plateCentre = loadPanelImage("pm_plate_centre2x_png");
    categoryLabel = loadPanelImage("pm_label_category2x_png");
    presetLabel = loadPanelImage("pm_label_preset2x_png");

    shownCategory = -1;
    if (current.valid)
    {
        // The category list's selection and position stay: the category is the shown one.
        shownCategory = current.category;
        showCategory(current.category);
    }
    updateDisplay(store->getCurrentPreset());

    addAndMakeVisible(panel);

    // Over the lists, but never in the way of a click on them.
    messageLine.setFont(
        juce::Font(juce::Typeface::createSystemTypefaceFor(BinaryData::overpassregular_ttf,
                                                           (size_t)BinaryData::overpassregular_ttfSize))
            .withHeight(14.0f));
    messageLine.setJustificationType(juce::Justification::centred);
    messageLine.setColour(juce::Label::backgroundColourId, juce::Colour(0xf0602020));
    messageLine.setColour(juce::Label::textColourId, juce::Colour(0xffeeeeee));
    messageLine.setInterceptsMouseClicks(false, false);

    // Drawn from a picture of itself: the bar display beside it repaints at every tick, and
    // the stretched plate pieces, the header and the list plates under its edges are drawn
    // again only when something in the view changes.
    setBufferedToImage(true);
}

// A view destroyed while open leaves its owner through the component's own destructor; the
// backdrop, a member, leaves it with its own.
PresetManagerView::~PresetManagerView() = default;

void PresetManagerView::resized()
{
    const auto layout = pmoverlay::viewLayout(getWidth(), getHeight());
    panel.setBounds(layout.buttonRow);
    categoriesScroller.setBounds(layout.categories);
    presetsScroller.setBounds(layout.presets);
    // The dialogs keep their place while closed too.
    saveAsDialog.setBounds(layout.dialogs);
    confirmDialog.setBounds(layout.dialogs);
    // Across both lists, just above their foot.
    messageLine.setBounds(layout.categories.getX() + 2, layout.categories.getBottom() - 26,
                          layout.presets.getRight() - layout.categories.getX() - 4, 24);
}

void PresetManagerView::paint(juce::Graphics& g)
{
    pmoverlay::paintViewPlate(g, getWidth(), getHeight(),
                              [this, &g](pmoverlay::ViewPicture which, juce::Rectangle<float> area)
                              {
                                  const juce::Image& image = pictureOf(which);
                                  if (image.isValid())
                                      g.drawImage(image, area, juce::RectanglePlacement::stretchToFit);
                              });
}

const juce::Image& PresetManagerView::pictureOf(pmoverlay::ViewPicture which) const
{
    using P = pmoverlay::ViewPicture;
    switch (which)
    {
    case P::plateTopLeft:
        return plateTopLeft;
    case P::plateTop:
        return plateTop;
    case P::plateTopRight:
        return plateTopRight;
    case P::plateRight:
        return plateRight;
    case P::plateBottomRight:
        return plateBottomRight;
    case P::plateBottom:
        return plateBottom;
    case P::plateBottomLeft:
        return plateBottomLeft;
    case P::plateLeft:
        return plateLeft;
    case P::plateCentre:
        return plateCentre;
    case P::categoryLabel:
        return categoryLabel;
    case P::presetLabel:
        return presetLabel;
    }
    return plateCentre;
}

//==============================================================================
// Filling the lists.

void PresetManagerView::showCategory(int category)
{
    const int previous = shownCategory;
    if (category != previous)
    {
        categoriesList.setSelectedIndex(category);
        shownCategory = category;
        categoriesScroller.updateContent(false);
    }

    // One copy of the lists and one of the current preset, so the highlighted row, the bar and
    // the buttons agree even when a host's state call selects in the store meanwhile.
    const auto categories = store->getCategories();
    const PresetInfo current = store->getCurrentPreset();

    presetsList.clearItems();
    if (category >= 0 && category < (int)categories.size())
        for (const auto& p : categories[(size_t)category].presets)
            presetsList.addItem(p.name, p.index, p.isUser,
                                current.valid && category == current.category && p.index == current.index);

    updateDisplay(current);
    presetsScroller.updateContent(category == previous);
    presetsList.resized();
}

void PresetManagerView::updateDisplay(const PresetInfo& preset)
{
    revealButton.setPreset(preset);
    panel.setPreset(preset);
}

void PresetManagerView::rereadUserPresets()
{
    store->rescanUserCategory();
    showStoreAgain();
}

void PresetManagerView::showStoreAgain()
{
    if (shownCategory >= 0)
        showCategory(shownCategory);
    else
        updateDisplay(store->getCurrentPreset());
}

void PresetManagerView::showMessage(const juce::String& text)
{
    // A child only while shown, as the dialogs are; on top of the lists.
    messageLine.setText(text, juce::dontSendNotification);
    addAndMakeVisible(messageLine);
}

void PresetManagerView::clearMessage()
{
    if (messageLine.getParentComponent() == this)
        removeChildComponent(&messageLine);
}

//==============================================================================
// Opening and closing.

void PresetManagerView::revealClicked()
{
    if (owner == nullptr)
        return;
    // Another instance may have saved or deleted presets since the overlay was last open.
    clearMessage();
    rereadUserPresets();
    background.setBounds(0, 0, owner->getWidth(), owner->getHeight());
    owner->addAndMakeVisible(background);
    owner->addAndMakeVisible(this);
}

void PresetManagerView::backgroundClicked()
{
    // A name being typed is dropped with its state block: nothing is saved or deleted.
    saveAsDialog.discardPendingState();
    clearMessage();
    if (saveAsDialog.getParentComponent() == this)
        removeChildComponent(&saveAsDialog);
    if (confirmDialog.getParentComponent() == this)
        removeChildComponent(&confirmDialog);

    if (owner != nullptr)
    {
        owner->removeChildComponent(this);
        owner->removeChildComponent(&background);
    }
}

//==============================================================================
// The arrows.

bool PresetManagerView::hasNext()
{
    return store->hasNextPreset();
}

bool PresetManagerView::hasPrevious()
{
    const PresetInfo current = store->getCurrentPreset();
    return current.valid && (current.category > 0 || current.index > 0);
}

void PresetManagerView::nextClicked()
{
    clearMessage();
    const PresetInfo before = store->getCurrentPreset();
    stepTo(before, store->selectNextPreset());
}

void PresetManagerView::previousClicked()
{
    clearMessage();
    const PresetInfo before = store->getCurrentPreset();
    stepTo(before, store->selectPreviousPreset());
}

// The store has moved its current preset to info. The preset is loaded before anything shows
// it: should the load fail, the store gets its current preset back, so the bar, the store and
// the host's next save never name a preset whose values were not applied.
void PresetManagerView::stepTo(const PresetInfo& before, const PresetInfo& info)
{
    // The store could not step (an arrow left enabled by a state that changed meanwhile): it
    // moved nothing, so nothing is loaded; the arrows catch up.
    if (!info.valid)
    {
        updateDisplay(store->getCurrentPreset());
        return;
    }

    if (!delegate->loadPreset(info.category, info.index))
    {
        if (before.valid)
            store->selectPreset(before.category, before.index);
        updateDisplay(store->getCurrentPreset());
        return;
    }

    if (info.category != shownCategory)
        showCategory(info.category);
    updateDisplay(info);
}

//==============================================================================
// The lists.

void PresetManagerView::itemSelected(int listId, int index)
{
    clearMessage();
    if (listId != categoriesListId)
    {
        // The load comes first; the store's selection follows only a successful one.
        if (delegate->loadPreset(shownCategory, index))
        {
            store->selectPreset(shownCategory, index);
            updateDisplay(store->getCurrentPreset());
            return;
        }
        // Nothing was loaded: the highlight goes back to the current preset, so the row does
        // not look loaded and a second click on it tries again.
        const PresetInfo current = store->getCurrentPreset();
        presetsList.setSelectedIndex(current.valid && current.category == shownCategory ? current.index : -1);
        return;
    }

    // showCategory scrolls the category list to its top; it stays where the user had it.
    const int y = categoriesScroller.getViewPositionY();
    showCategory(index);
    if (categoriesScroller.getViewedComponent() != nullptr)
        categoriesScroller.setViewPosition(0, y);
}

void PresetManagerView::itemDeleteClicked(int listId, int index)
{
    if (listId != presetsListId)
        return;
    clearMessage();
    confirmDialog.show("Delete preset?", store->getPresetName(shownCategory, index), shownCategory, index);
}

void PresetManagerView::dialogueFinished(int, bool confirmed, int category, int index)
{
    if (confirmed)
        delegate->deletePreset(category, index);
}

//==============================================================================
// The button row.

void PresetManagerView::saveAsClicked()
{
    // Always into the user category, whatever category is shown. The folder is read first, so
    // that the dialog offers Overwrite for a name another instance has saved meanwhile.
    clearMessage();
    rereadUserPresets();
    const PresetInfo current = store->getCurrentPreset();
    saveAsDialog.show(store->getUserCategoryIndex(), current, delegate->getStateForSave());
    addAndMakeVisible(saveAsDialog);
}

void PresetManagerView::saveClicked()
{
    // Save is offered for a valid user preset only; the store's current preset may have
    // changed since the button row was last set (a host's state call), so it is asked again.
    // It goes into that preset's own file, whatever other preset shows the same name.
    clearMessage();
    const PresetInfo current = store->getCurrentPreset();
    if (!current.valid || !current.isUser)
        return;
    auto state = delegate->getStateForSave();
    if (state == nullptr)
        return;
    const auto result = store->savePresetFile(*state, current);
    // The store read the user folder again either way.
    showStoreAgain();
    if (result.failed())
        showMessage("Save failed: " + result.getErrorMessage());
}

void PresetManagerView::loadClicked()
{
    clearMessage();
    delegate->importPreset();
}

void PresetManagerView::exportClicked()
{
    clearMessage();
    delegate->exportPreset();
}

//==============================================================================
// The save-as dialog.

// Names are compared as the preset would be shown: the typed name's dots dropped, letter case
// ignored. Saving "default" or "De.fault" writes into "Default"'s file, so the user is shown
// Overwrite, and asked, first.
bool PresetManagerView::nameExists(int category, juce::String name)
{
    return store->findPresetForSave(name, category).valid;
}

void PresetManagerView::saveAsCancelled()
{
    removeChildComponent(&saveAsDialog);
}

juce::Result PresetManagerView::saveAsConfirmed(int category, juce::String name, juce::MemoryBlock* state)
{
    if (state == nullptr)
        return juce::Result::fail("There is no state to save");

    // The dialog offered Overwrite only for a preset it could see: one that another instance
    // saved since is not replaced unasked.
    const bool asked = nameExists(category, name);
    const auto result = store->saveUserPreset(*state, name, category, asked);
    if (result.wasOk())
    {
        removeChildComponent(&saveAsDialog);
        showCategory(category);
        return result;
    }

    // The store read the folder again: the lists show it, the dialog offers what now applies.
    showStoreAgain();
    saveAsDialog.updateButtons();
    return result;
}
