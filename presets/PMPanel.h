#pragma once

#include "PMSimpleButton.h"

#include <PresetStore.h>

// The row of buttons across the top of the preset manager: Save and Save as... at its left
// end, Load... and Export... at its right end. Save can be used only while the current
// preset is a valid user preset; the other three always can. Message thread only.
class PMPanel : public juce::Component, public PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() {}
        virtual void saveAsClicked() = 0;
        virtual void saveClicked() = 0;
        virtual void loadClicked() = 0;
        virtual void exportClicked() = 0;
    };

    explicit PMPanel(Delegate* newDelegate);
    ~PMPanel() override;

    // Enables Save for a valid user preset only; repaints only when that changes.
    void setPreset(PresetInfo preset);

    void buttonClicked(PMSimpleButton* button) override;

    void paint(juce::Graphics&) override {}
    void resized() override;

private:
    friend struct PresetPanelInspector; // the panel tests look inside

    PMSimpleButton saveAsButton;
    PMSimpleButton saveButton;
    PMSimpleButton loadButton;
    PMSimpleButton exportButton;
    Delegate* delegate; // not owned
};
