#pragma once

#include "PMSimpleButton.h"

#include <memory>
#include <vector>

// What a row of a PMList tells its list. Indices are the values the rows were given, not
// their positions.
class PMListItemDelegate
{
public:
    virtual ~PMListItemDelegate() {}
    virtual void itemClicked(int index) = 0;
    virtual void itemDeleteClicked(int index) = 0;
};

// A column of 24-pixel text rows, each showing one name, some highlighted as selected, some
// with a delete button. A click selects and reports a row only when it is released inside
// the same row, the row was not selected already and the list did not scroll by 2 pixels or
// more meanwhile, so a drag that scrolls the list selects nothing. Message thread only.
class PMList : public juce::Component, public PMListItemDelegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() {}
        // A row of list listId was clicked and is now the selected one.
        virtual void itemSelected(int listId, int index) = 0;
        // The delete button of a row was clicked; the selection is untouched.
        virtual void itemDeleteClicked(int listId, int index) = 0;
    };

    class Item : public juce::Component, public PMSimpleButton::Delegate
    {
    public:
        // Sets listFont's height to 13 (the list's own font) and draws with a copy of it.
        Item(juce::String text, int index, bool deletable, bool selected, PMListItemDelegate* delegate,
             juce::Font& listFont);
        ~Item() override;

        void buttonClicked(PMSimpleButton* button) override;

        void mouseDown(const juce::MouseEvent& e) override;
        void mouseUp(const juce::MouseEvent& e) override;
        void paint(juce::Graphics& g) override;
        void resized() override;

    private:
        friend class PMList;
        friend struct PresetPanelInspector; // the panel tests look inside

        int listY() const;

        juce::Font font;
        int mouseDownParentY = 0;
        bool pressed = false;
        PMListItemDelegate* delegate; // the list; not owned
        PMSimpleButton deleteButton;  // set up and shown only on deletable rows
        juce::String text;
        int index;
        bool deletable;
        bool selected;
    };

    static constexpr int rowHeight = 24;

    PMList(Delegate* newDelegate, int newListId);
    ~PMList() override;

    // Appends a row. It is placed by the next resized, which the owner calls after filling.
    void addItem(juce::String text, int index, bool deletable, bool selected);
    void clearItems();
    // Highlights every row whose index value is index (none when no row has it); only rows
    // whose highlight changes repaint.
    void setSelectedIndex(int index);
    int getNumItems() const { return (int)items.size(); }

    void itemClicked(int index) override;
    void itemDeleteClicked(int index) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    friend struct PresetPanelInspector; // the panel tests look inside

    juce::Font listFont;
    int listId;
    Delegate* delegate; // not owned
    std::vector<std::unique_ptr<Item>> items;
};
