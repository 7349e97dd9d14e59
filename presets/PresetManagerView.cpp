#include "PresetManagerView.h"

#include "PMImages.h"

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

    // Drawn from a picture of itself: the bar display beside it repaints at every tick, and
    // the stretched plate pieces, the header and the list plates under its edges are drawn
    // again only when something in the view changes.
    setBufferedToImage(true);
}

// A view destroyed while open leaves its owner through the component's own destructor; the
// backdrop, a member, leaves it with its own.
PresetManagerView::~PresetManagerView() = default;

namespace
{
// The split of the inner width between the two lists, 40 : 60, in double precision.
double categoryShare(int width)
{
    return 0.4 * (width - 32);
}

double presetShare(int width)
{
    return 0.6 * (width - 32);
}

// Positions are single-precision values truncated to whole pixels.
int truncated(double value)
{
    return (int)(float)value;
}
} // namespace

void PresetManagerView::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const double a = categoryShare(w);
    const double b = presetShare(w);

    panel.setBounds(23, 20, w - 45, 24);
    categoriesScroller.setBounds(19, 71, truncated(a + 8.0), h - 91);
    presetsScroller.setBounds(truncated(a + 36.0), 71, truncated(b - 26.0), h - 91);
    // The dialogs keep their place while closed too.
    saveAsDialog.setBounds(13, 13, w - 26, h - 26);
    confirmDialog.setBounds(13, 13, w - 26, h - 26);
}

void PresetManagerView::paint(juce::Graphics& g)
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    const auto stretched = [&g](const juce::Image& image, juce::Rectangle<float> area)
    {
        if (image.isValid())
            g.drawImage(image, area, juce::RectanglePlacement::stretchToFit);
    };

    // The plate with its shadow, from nine pieces: corners, stretched edges, stretched centre.
    stretched(plateTopLeft, {0.0f, 0.0f, 16.0f, 16.0f});
    stretched(plateTop, {16.0f, 0.0f, w - 32.0f, 16.0f});
    stretched(plateTopRight, {w - 16.0f, 0.0f, 16.0f, 16.0f});
    stretched(plateRight, {w - 16.0f, 16.0f, 16.0f, h - 32.0f});
    stretched(plateBottomRight, {w - 16.0f, h - 16.0f, 16.0f, 16.0f});
    stretched(plateBottom, {16.0f, h - 16.0f, w - 32.0f, 16.0f});
    stretched(plateBottomLeft, {0.0f, h - 16.0f, 16.0f, 16.0f});
    stretched(plateLeft, {0.0f, 16.0f, 16.0f, h - 32.0f});
    stretched(plateCentre, {16.0f, 16.0f, w - 32.0f, h - 32.0f});

    // The header bar under the button row: top corners rounded, bottom ones square.
    g.setColour(juce::Colour(0xff141414));
    juce::Path header;
    header.addRoundedRectangle(12.0f, 12.0f, w - 24.0f, 40.0f, 2.0f, 2.0f, true, true, false, false);
    g.fillPath(header);

    const double a = categoryShare(getWidth());
    const double b = presetShare(getWidth());
    const float presetX = (float)(a + 36.0);
    stretched(categoryLabel, {19.0f, 60.0f, 41.0f, 7.0f});
    stretched(presetLabel, {presetX, 60.0f, 30.0f, 7.0f});

    // The plates behind the lists: a pixel above each list and two wider than its exact share.
    const float listHeight = h - 91.0f;
    g.setColour(juce::Colour(0xff2b2b2b));
    g.fillRoundedRectangle(19.0f, 70.0f, (float)(a + 8.0) + 2.0f, listHeight, 2.0f);
    g.fillRoundedRectangle(presetX, 70.0f, (float)(b - 26.0) + 2.0f, listHeight, 2.0f);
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

//==============================================================================
// Opening and closing.

void PresetManagerView::revealClicked()
{
    if (owner == nullptr)
        return;
    background.setBounds(0, 0, owner->getWidth(), owner->getHeight());
    owner->addAndMakeVisible(background);
    owner->addAndMakeVisible(this);
}

void PresetManagerView::backgroundClicked()
{
    // A name being typed is dropped with its state block: nothing is saved or deleted.
    saveAsDialog.discardPendingState();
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
    const PresetInfo before = store->getCurrentPreset();
    stepTo(before, store->selectNextPreset());
}

void PresetManagerView::previousClicked()
{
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
    // Always into the user category, whatever category is shown.
    const PresetInfo current = store->getCurrentPreset();
    saveAsDialog.show(store->getUserCategoryIndex(), current, delegate->getStateForSave());
    addAndMakeVisible(saveAsDialog);
}

void PresetManagerView::saveClicked()
{
    // Save is offered for a valid user preset only; the store's current preset may have
    // changed since the button row was last set (a host's state call), so it is asked again.
    const PresetInfo current = store->getCurrentPreset();
    if (!current.valid || !current.isUser)
        return;
    if (auto state = delegate->getStateForSave())
        store->saveUserPreset(*state, current.name, current.category);
}

void PresetManagerView::loadClicked()
{
    delegate->importPreset();
}

void PresetManagerView::exportClicked()
{
    delegate->exportPreset();
}

//==============================================================================
// The save-as dialog.

// Names are compared as the store compares them when it saves: ignoring letter case. Saving
// "default" writes into "Default"'s file, so the user is shown Overwrite, and asked, first.
bool PresetManagerView::nameExists(int category, juce::String name)
{
    return store->findPresetByName(name, category).valid;
}

void PresetManagerView::saveAsCancelled()
{
    removeChildComponent(&saveAsDialog);
}

void PresetManagerView::saveAsConfirmed(int category, juce::String name, juce::MemoryBlock* state)
{
    if (state != nullptr)
        store->saveUserPreset(*state, name, category);
    removeChildComponent(&saveAsDialog);
    showCategory(category);
}
