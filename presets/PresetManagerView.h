#pragma once

#include "PMList.h"
#include "PMModalDialogue.h"
#include "PMOverlayLayout.h"
#include "PMPanel.h"
#include "PMRevealButton.h"
#include "PMSaveAs.h"
#include "PMScrollableList.h"
#include "PMStyle.h"

#include <PresetStore.h>

#include <memory>

// What the preset manager's backdrop tells the view.
class BackgroundPlateDelegate
{
public:
    virtual ~BackgroundPlateDelegate() {}
    // The backdrop was pressed: the overlay closes.
    virtual void backgroundClicked() = 0;
};

// The preset manager's overlay: a dark plate with the button row, the category and preset
// lists and, on demand, the save-as dialog and the delete confirmation. It also owns the
// preset bar, which its owner (the editor) shows all the time, and the darkened backdrop that
// covers the owner while the overlay is open; the backdrop and the view are the owner's
// children only then.
//
// It turns what the user does into calls on the preset store and on its delegate, the
// controller, which loads, imports, exports and deletes. Other instances of the plug-in save
// into the same user folder: the view has the store read it again when the overlay opens and
// when Save as... is clicked, before the dialog decides between Save and Overwrite. What
// failed is said in a line over the foot of the lists (or, for Save as, in the dialog) until
// the user's next step. It reaches the store only through
// the store's own locked operations and the copies they hand out, as the host's state calls
// use the same store on other threads. Message thread only.
class PresetManagerView : public juce::Component,
                          public PMRevealButton::Delegate,
                          public BackgroundPlateDelegate,
                          public PMList::Delegate,
                          public PMPanel::Delegate,
                          public PMSaveAs::Delegate,
                          public PMModalDialogue::Delegate
{
public:
    // What the view asks of its controller.
    class Delegate
    {
    public:
        virtual ~Delegate() {}
        // Applies the stored preset's payload to the plug-in; false when nothing was applied.
        virtual bool loadPreset(int category, int index) = 0;
        // The plug-in's current preset payload, the caller's to keep or hand on.
        virtual std::unique_ptr<juce::MemoryBlock> getStateForSave() = 0;
        virtual void importPreset() = 0;
        virtual void exportPreset() = 0;
        // Deletes that user preset and, when that worked, shows its category again.
        virtual void deletePreset(int category, int index) = 0;
    };

    // The darkened layer over the whole owner while the overlay is open: a press on it (not
    // the release) closes the overlay.
    class Background : public juce::Component
    {
    public:
        void mouseDown(const juce::MouseEvent&) override;
        void paint(juce::Graphics& g) override;

        BackgroundPlateDelegate* delegate = nullptr; // not owned
    };

    // style is the preset bar's, handed on as a copy.
    PresetManagerView(PresetStore* store, juce::Component* owner, Delegate* delegate, const PMStyle& style);
    ~PresetManagerView() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Fills the preset list with the presets of category and brings the bar and the button
    // row in step with the store's current preset. The preset list keeps its scroll position
    // when category is the one shown already and starts at the top otherwise.
    void showCategory(int category);
    // Shows preset in the bar and sets the button row's Save for it.
    void updateDisplay(const PresetInfo& preset);

    // A one-line message over the foot of the lists, such as why an export failed; it stays
    // until the user's next click in the overlay or the overlay closes.
    void showMessage(const juce::String& text);
    void clearMessage();
    juce::String getMessage() const
    {
        return messageLine.getParentComponent() == this ? messageLine.getText() : juce::String();
    }

    // The owner places the bar and adds it to itself; the controller clears the preset list's
    // selection after an import.
    PMRevealButton& getRevealButton() { return revealButton; }
    PMList& getPresetsList() { return presetsList; }

    bool isOpen() const { return getParentComponent() != nullptr; }
    // The part of the view, in its parent's coordinates, that it covers entirely: the plate,
    // whose edge lies 11 pixels inside the view, less a pixel for its smoothed edge and the
    // rounding of its corners. What lies beneath it never shows while the overlay is open.
    juce::Rectangle<int> getOpaqueBounds() const { return getBounds().reduced(12, 16); }

    // PMRevealButton::Delegate
    void revealClicked() override;
    void nextClicked() override;
    void previousClicked() override;
    bool hasNext() override;
    bool hasPrevious() override;

    // BackgroundPlateDelegate
    void backgroundClicked() override;

    // PMList::Delegate
    void itemSelected(int listId, int index) override;
    void itemDeleteClicked(int listId, int index) override;

    // PMPanel::Delegate
    void saveAsClicked() override;
    void saveClicked() override;
    void loadClicked() override;
    void exportClicked() override;

    // PMSaveAs::Delegate
    bool nameExists(int category, juce::String name) override;
    void saveAsCancelled() override;
    juce::Result saveAsConfirmed(int category, juce::String name, juce::MemoryBlock* state) override;

    // PMModalDialogue::Delegate
    void dialogueFinished(int dialogueId, bool confirmed, int category, int index) override;

    static constexpr int categoriesListId = 0;
    static constexpr int presetsListId = 1;

private:
    friend struct PresetManagerInspector; // the tests look inside

    void stepTo(const PresetInfo& before, const PresetInfo& info);
    // The store reads the user folder again; the lists, the bar and the buttons follow.
    void rereadUserPresets();
    // The shown category, the bar and the buttons as the store has them now.
    void showStoreAgain();

    PMModalDialogue confirmDialog;
    PMSaveAs saveAsDialog;
    Delegate* delegate; // not owned
    PMRevealButton revealButton;
    Background background;
    // The scrollers come before their lists, so the lists go first when the view goes.
    PMScrollableList categoriesScroller;
    PMScrollableList presetsScroller;
    PMList categoriesList;
    PMList presetsList;
    PMPanel panel;
    juce::Label messageLine;
    int shownCategory = -1; // -1 until a category is first shown
    PresetStore* store;     // not owned
    juce::Component* owner; // not owned
    const juce::Image& pictureOf(pmoverlay::ViewPicture which) const;

    juce::Image categoryLabel, presetLabel;
    juce::Image plateTop, plateLeft, plateRight, plateBottom, plateTopLeft, plateTopRight, plateBottomLeft,
        plateBottomRight, plateCentre;

    JUCE_DECLARE_NON_COPYABLE(PresetManagerView)
};
