/*
 * Builds one preset view on a throw-away store and reduces its widgets to plain values that tests
 * can compare. Clicks are aimed at the list items and buttons themselves. The delegate logs each
 * request it receives, runs loads and deletes on the store the view was built on, and after a
 * successful delete has the view show the category again. View and delegate refer to each other by
 * raw pointer, so the order in which they are built and destroyed matters.
 */
#include "PresetManagerTestSupport.h"

#include <PilkEditorLayout.h>

namespace manager_test
{
Rows rowsOf(PMList& list)
{
    Rows rows;
    const auto items = PresetPanelInspector::items(list);
    for (size_t i = 0; i < items.size(); ++i)
    {
        rows.texts.push_back(PresetPanelInspector::text(*items[i]).toStdString());
        if (PresetPanelInspector::selected(*items[i]))
            rows.selected.push_back((int)i);
        if (PresetPanelInspector::deleteButton(*items[i]).isVisible())
            rows.deletable.push_back((int)i);
    }
    return rows;
}

Bar barOf(PMRevealButton& bar)
{
    const auto& preset = PresetPanelInspector::preset(bar);
    return {preset.name.toStdString(), preset.valid};
}

bool RecordingDelegate::loadPreset(int category, int index)
{
    calls.push_back("load " + std::to_string(category) + " " + std::to_string(index));
    // Taken before the load, so it holds the preset that was current when the request arrived,
    // even if the load then fails. loadedFirstValues grows only on success, so its positions can
    // fall behind these.
    currentAtLoad.push_back(store.getCurrentPreset());
    const auto block = store.loadPresetData(category, index);
    if (block == nullptr)
        return false;
    loadedFirstValues.push_back(presettest::firstValue(*block));
    return true;
}

std::unique_ptr<juce::MemoryBlock> RecordingDelegate::getStateForSave()
{
    calls.push_back("state");
    const auto bytes = presettest::payload(stateFirstValue);
    return std::make_unique<juce::MemoryBlock>(bytes.data(), bytes.size());
}

void RecordingDelegate::deletePreset(int category, int index)
{
    calls.push_back("delete " + std::to_string(category) + " " + std::to_string(index));
    if (store.deleteUserPreset(category, index) && view != nullptr)
        view->showCategory(category);
}

void ViewTest::SetUp()
{
    store = std::make_unique<PresetStore>(installed.tree.appData);
    owner.setBounds(0, 0, 1024, 335);
    owner.setVisible(true);
    makeView();
}

void ViewTest::TearDown()
{
    viewUnderTest.reset();
    delegate.reset();
}

void ViewTest::makeView()
{
    // The old view goes first, because the next line destroys the delegate it was given.
    viewUnderTest.reset();
    delegate = std::make_unique<RecordingDelegate>(*store);
    viewUnderTest = std::make_unique<PresetManagerView>(store.get(), &owner, delegate.get(), testStyle());
    delegate->view = viewUnderTest.get();
    // Where the editor puts them.
    viewUnderTest->setBounds(pilklayout::presetManager);
    owner.addAndMakeVisible(viewUnderTest->getRevealButton());
    viewUnderTest->getRevealButton().setBounds(pilklayout::presetBar);
}

PMStyle testStyle()
{
    const auto arrow = picture(52, 44, juce::Colours::grey);
    return PMStyle(embeddedFont(), 16.0f, juce::Image(), juce::Colours::black.withAlpha(0.8f),
                   juce::Colours::black.withAlpha(0.5f), arrow, arrow, arrow, arrow, arrow, arrow,
                   {26.0f, 26.0f});
}

float ViewTest::firstValueOf(const juce::File& file)
{
    juce::MemoryBlock block;
    // Only a file of exactly 76 bytes counts; without its first 16, 60 remain to read the value
    // from. Anything else gives -1.
    if (!file.loadFileAsData(block) || block.getSize() != 76)
        return -1.0f;
    block.removeSection(0, 16);
    return presettest::firstValue(block);
}

void ViewTest::clickRow(PMList& list, int row)
{
    const auto items = PresetPanelInspector::items(list);
    // A negative row becomes a huge size_t and fails here too. The assertion leaves only this
    // helper, so the calling test runs on.
    ASSERT_LT((size_t)row, items.size());
    click(*items[(size_t)row], 10.0f, 10.0f);
}

void ViewTest::clickDelete(PMList& list, int row)
{
    const auto items = PresetPanelInspector::items(list);
    ASSERT_LT((size_t)row, items.size());
    click(PresetPanelInspector::deleteButton(*items[(size_t)row]), 5.0f, 5.0f);
}

void ViewTest::clickArrow(bool next)
{
    auto& bar = view().getRevealButton();
    click(next ? PresetPanelInspector::nextButton(bar) : PresetPanelInspector::previousButton(bar), 5.0f,
          5.0f);
}
} // namespace manager_test
