/*
 * Shows a column of rows and turns mouse gestures on them into calls to the list's delegate. A row
 * reports to the list that made it, and the list adds its own id and passes the report on, so
 * several lists can share one delegate. The list owns its rows, and since the delegate may refill
 * it during a report, neither a row nor the list touches a row after reporting. Rows get their
 * place only in resized, so that has to run after they are added.
 */
#include "PMList.h"

#include "PMImages.h"

#include <BinaryData.h>

#include <cstdlib>

PMList::Item::Item(juce::String text_, int index_, bool deletable_, bool selected_,
                   PMListItemDelegate* delegate_, juce::Font& listFont)
    : delegate(delegate_), text(std::move(text_)), index(index_), deletable(deletable_), selected(selected_)
{
    // The height is set before the copy is taken, so the row's own font has it too.
    listFont.setHeight(13.0f);
    font = listFont;

    if (deletable)
    {
        const auto bin = loadPanelImage("pm_delete2x_png");
        deleteButton.setImages(bin, loadPanelImage("pm_delete_down2x_png"), bin, this, {18.0f, 18.0f});
        addAndMakeVisible(deleteButton);
    }
}

PMList::Item::~Item() = default;

// The list's position within its own parent, which changes as a viewport scrolls it. Without a
// parent it is 0.
int PMList::Item::listY() const
{
    const auto* list = getParentComponent();
    return list != nullptr ? list->getY() : 0;
}

void PMList::Item::buttonClicked(PMSimpleButton*)
{
    // The owner may refill the list from here, destroying this row: nothing follows the call.
    delegate->itemDeleteClicked(index);
}

void PMList::Item::mouseDown(const juce::MouseEvent&)
{
    mouseDownParentY = listY();
    pressed = true;
}

void PMList::Item::mouseUp(const juce::MouseEvent& e)
{
    if (!pressed)
        return;
    pressed = false;

    // The release is delivered to the row that was pressed, wherever the pointer is by then, so
    // the bounds are tested here. In a row 24 high, y = 23 is inside and y = 24 is not.
    const bool inside = e.x >= 0 && e.y >= 0 && e.x < getWidth() && e.y < getHeight();
    // Scrolling moves the list inside its viewport; a press that dragged the list along is a
    // scroll, not a click.
    const bool scrolled = std::abs(mouseDownParentY - listY()) >= 2;
    // If the list stood at -48 on the press, a release at -49 still counts as a click, but one at
    // -50 is a scroll.
    if (inside && !selected && !scrolled)
        delegate->itemClicked(index); // may refill the list and destroy this row
}

void PMList::Item::paint(juce::Graphics& g)
{
    if (selected)
        g.fillAll(juce::Colour(0xff555555));

    g.setColour(juce::Colour(0xffffffff));
    g.setFont(font);
    g.drawText(text, 5, 0, getWidth() - 5, getHeight(), juce::Justification::centredLeft, true);
}

void PMList::Item::resized()
{
    // The button covers the last 20 pixels of the text's area, so a long name runs under it.
    if (deletable)
        deleteButton.setBounds(getWidth() - 20, 0, 20, getHeight());
}

PMList::PMList(Delegate* newDelegate, int newListId)
    : listFont(juce::Typeface::createSystemTypefaceFor(BinaryData::overpasssemibold_ttf,
                                                       (size_t)BinaryData::overpasssemibold_ttfSize)),
      listId(newListId), delegate(newDelegate)
{
}

PMList::~PMList()
{
    clearItems();
}

void PMList::addItem(juce::String text, int index, bool deletable, bool selected)
{
    items.push_back(std::make_unique<Item>(std::move(text), index, deletable, selected, this, listFont));
    addAndMakeVisible(*items.back());
}

void PMList::clearItems()
{
    // Rows are detached while they still exist; the clear below then destroys them, so no pointer
    // to a row may be kept across this call.
    for (auto& item : items)
        removeChildComponent(item.get());
    items.clear();
}

void PMList::setSelectedIndex(int index)
{
    for (auto& item : items)
    {
        const bool select = item->index == index;
        if (select != item->selected)
        {
            item->selected = select;
            item->repaint();
        }
    }
}

void PMList::itemClicked(int index)
{
    // The highlight moves before the delegate hears of the click, because the delegate may replace
    // the rows.
    setSelectedIndex(index);
    if (delegate != nullptr)
        delegate->itemSelected(listId, index);
}

void PMList::itemDeleteClicked(int index)
{
    if (delegate != nullptr)
        delegate->itemDeleteClicked(listId, index);
}

void PMList::paint(juce::Graphics& g)
{
    if (!items.empty())
        return;
    g.setColour(juce::Colour(0xff202020));
    g.setFont(listFont);
    g.drawText("[EMPTY]", getLocalBounds(), juce::Justification::centred, true);
}

void PMList::resized()
{
    // Placed by position in the vector, not by index value: the third row lies at y = 48 whatever
    // its index.
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setBounds(0, (int)i * rowHeight, getWidth(), rowHeight);
    // Called directly after a refill, the list's own size is unchanged and would cause no repaint,
    // yet the empty notice may have to appear or go.
    repaint();
}
