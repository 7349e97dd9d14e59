// The editor's preset side: the preset bar and the overlay in the window, the style it gives
// the bar, its data provider and the refresh on the processor's change messages.

#include "EditorFixture.h"

#include <BinaryData.h>
#include <PanelTestSupport.h>
#include <PresetManagerController.h>
#include <PresetTree.h>

using namespace editor_test;
using I = EditorInspector;

namespace
{
// Delivers every message posted so far, the processor's change message among them.
using panel_test::flushMessages;

// A processor on a tree with two factory categories and a user preset, its editor made the
// processor's active one as the host's wrapper makes it, so state changes post their message.
class EditorPresetSide : public ::testing::Test
{
protected:
    EditorPresetSide()
    {
        tree.addFactory("01_Master", "01_Default.pilkpreset", presettest::presetFile(0.1f));
        tree.addFactory("01_Master", "02_Loud.pilkpreset", presettest::presetFile(0.2f));
        tree.addFactory("02_Drums", "01_Kit.pilkpreset", presettest::presetFile(0.3f));
        tree.addFactory("02_Drums", "02_Room.pilkpreset", presettest::presetFile(0.4f));
        tree.addUser("Mine.pilkpreset", presettest::presetFile(0.5f));
        processor = std::make_unique<PilkatorAudioProcessor>(tree.appData);
        openEditor();
    }
    ~EditorPresetSide() override
    {
        editor.reset();
        processor.reset();
    }

    void openEditor()
    {
        editor.reset(dynamic_cast<PilkatorAudioProcessorEditor*>(processor->createEditorIfNeeded()));
        ASSERT_NE(editor, nullptr);
        editor->setVisible(true);
    }
    // The editor tells the processor itself when it goes.
    void closeEditor() { editor.reset(); }

    PresetManagerView& view() { return I::presets(*editor).getView(); }
    PMRevealButton& bar() { return view().getRevealButton(); }
    PresetInfo current() { return processor->getPresetStore().getCurrentPreset(); }
    juce::String barName() { return PresetPanelInspector::preset(bar()).name; }

    // A host chunk of the fifteen values with the hashes of a category and a preset name.
    juce::MemoryBlock hostChunk(const juce::String& category, const juce::String& preset)
    {
        juce::MemoryBlock block;
        processor->getStateData(block, true);
        juce::MemoryOutputStream out(block, true);
        out.writeInt(category.hashCode());
        out.writeInt(preset.hashCode());
        return block;
    }

    presettest::PresetTree tree;
    std::unique_ptr<PilkatorAudioProcessor> processor;
    std::unique_ptr<PilkatorAudioProcessorEditor> editor;
};

TEST_F(EditorPresetSide, TheBarLiesBelowThePopupAndTheOverlayIsPlacedWhileClosed)
{
    EXPECT_EQ(bar().getParentComponent(), editor.get());
    EXPECT_TRUE(bar().isVisible());
    EXPECT_LT(editor->getIndexOfChildComponent(&bar()), editor->getIndexOfChildComponent(&I::popup(*editor)));
    EXPECT_EQ(bar().getBounds(), juce::Rectangle<int>(387, 13, 247, 23));

    EXPECT_EQ(view().getParentComponent(), nullptr);
    EXPECT_EQ(view().getBounds(), juce::Rectangle<int>(330, 0, 370, 335));

    // The factory default is current: the bar names it from the first paint on.
    EXPECT_EQ(barName(), "Default");
    EXPECT_TRUE(PresetPanelInspector::preset(bar()).valid);

    // Opened, the backdrop and the overlay lie above everything, the pop-up included.
    view().revealClicked();
    const int n = editor->getNumChildComponents();
    EXPECT_EQ(editor->getChildComponent(n - 1), &view());
    EXPECT_EQ(editor->getChildComponent(n - 2)->getBounds(), editor->getLocalBounds());
}

TEST_F(EditorPresetSide, TheBarsStyleIsTheEmbeddedSemiBoldAndTheArrowPictures)
{
    const PMStyle& style = PresetPanelInspector::style(bar());
    EXPECT_EQ(style.fontHeight, 16.0f);
    EXPECT_EQ(style.font.getHeight(), 16.0f);
    EXPECT_EQ(style.font.getTypefaceName(), embeddedFont().getTypefaceName());
    EXPECT_FALSE(style.background.isValid());
    EXPECT_EQ(style.textLoaded, juce::Colours::black.withAlpha(0.8f));
    EXPECT_EQ(style.textNotLoaded, juce::Colours::black.withAlpha(0.5f));
    EXPECT_EQ(style.arrowImageSize, juce::Point<float>(26.0f, 26.0f));
    EXPECT_TRUE(style.hasArrows);

    // The 2x pictures as they are, whatever the display's scale; each normal picture is also
    // the pressed one.
    const auto embedded = [](const char* data, int size)
    { return juce::ImageCache::getFromMemory(data, size); };
    EXPECT_EQ(style.prevNormal.getPixelData(),
              embedded(BinaryData::button_preset_left2x_png, BinaryData::button_preset_left2x_pngSize)
                  .getPixelData());
    EXPECT_EQ(style.prevDown.getPixelData(), style.prevNormal.getPixelData());
    EXPECT_EQ(style.nextNormal.getPixelData(),
              embedded(BinaryData::button_preset_right2x_png, BinaryData::button_preset_right2x_pngSize)
                  .getPixelData());
    EXPECT_EQ(style.nextDown.getPixelData(), style.nextNormal.getPixelData());
    for (const auto* image : {&style.prevNormal, &style.prevDisabled, &style.nextNormal, &style.nextDisabled})
    {
        EXPECT_EQ(image->getWidth(), 52);
        EXPECT_EQ(image->getHeight(), 44);
    }
    EXPECT_NE(style.prevDisabled.getPixelData(), style.prevNormal.getPixelData());
    EXPECT_NE(style.nextDisabled.getPixelData(), style.nextNormal.getPixelData());
}

TEST_F(EditorPresetSide, TheProviderHandsOutThePresetFormAndAppliesAPayloadWithoutTheHostsRules)
{
    PresetManagerController::PresetDataProvider& provider = *editor;
    EXPECT_EQ(provider.getOwnerComponent(), editor.get());

    // 60 bytes even while a preset is current, when the host's chunk has 68.
    ASSERT_TRUE(current().valid);
    const auto state = provider.getState();
    ASSERT_NE(state, nullptr);
    juce::MemoryBlock expected;
    processor->getStateData(expected, true);
    EXPECT_EQ(*state, expected);
    juce::MemoryBlock hostForm;
    processor->getStateInformation(hostForm);
    EXPECT_EQ(hostForm.getSize(), 68u);

    // A short payload sets what it carries and fills in nothing.
    processor->getParameterAt(pilkparams::mix).setValueNotifyingHost(0.2f);
    const auto bytes = presettest::payload(0.77f);
    provider.setState(bytes.data(), 8);
    EXPECT_FLOAT_EQ(processor->getParameterAt(0).get(), 0.77f);
    EXPECT_FLOAT_EQ(processor->getParameterAt(1).get(), 0.5f);
    EXPECT_FLOAT_EQ(processor->getParameterAt(pilkparams::mix).get(), 0.2f);
}

TEST_F(EditorPresetSide, AStateTheHostRestoresShowsItsPresetOnceTheChangeMessageArrives)
{
    const auto chunk = hostChunk("Drums", "Room");
    processor->setStateInformation(chunk.getData(), (int)chunk.getSize());
    EXPECT_EQ(current().name, "Room");
    // The message comes later, on the message thread.
    EXPECT_EQ(barName(), "Default");

    flushMessages();
    EXPECT_EQ(barName(), "Room");
    EXPECT_TRUE(PresetPanelInspector::preset(bar()).valid);
    const auto items = PresetPanelInspector::items(view().getPresetsList());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(PresetPanelInspector::selected(*items[1]));

    // A chunk naming nothing installed: the preset is no longer current, and the bar says so.
    const auto unknown = hostChunk("Drums", "Gone");
    processor->setStateInformation(unknown.getData(), (int)unknown.getSize());
    flushMessages();
    EXPECT_EQ(barName(), "Room");
    EXPECT_FALSE(PresetPanelInspector::preset(bar()).valid);
}

TEST_F(EditorPresetSide, ALoadedPresetReachesTheParametersAndTheBarFollows)
{
    auto& controller = I::presets(*editor);
    ASSERT_TRUE(controller.loadPreset(1, 1));
    EXPECT_FLOAT_EQ(processor->getParameterAt(0).get(), 0.4f);
    // The store is not moved by the load itself.
    EXPECT_EQ(current().name, "Default");

    // Through the view, as a click on the row does it.
    view().showCategory(1);
    view().itemSelected(PresetManagerView::presetsListId, 0);
    EXPECT_EQ(current().name, "Kit");
    EXPECT_FLOAT_EQ(processor->getParameterAt(0).get(), 0.3f);
    flushMessages();
    EXPECT_EQ(barName(), "Kit");
}

// The bar display goes on repainting at every tick under the darkened backdrop; the middle of
// it lies under the overlay's plate, where nothing of it shows, and that part (with the plate
// and its lists over it) is not drawn again when nothing in the overlay changed.
TEST_F(EditorPresetSide, WithTheOverlayOpenATickRepaintsTheBarDisplayOnlyBesideThePlate)
{
    auto* recorder = new RepaintRecorder();
    editor->setCachedComponentImage(recorder);
    const auto display = I::signalView(*editor).getBounds();

    view().revealClicked();
    editor->timerCallback();
    recorder->clear();
    editor->timerCallback();

    EXPECT_EQ(recorder->wholeRepaints, 0);
    const auto plate = view().getOpaqueBounds();
    EXPECT_TRUE(view().getBounds().contains(plate));
    EXPECT_TRUE(plate.contains(display.withX(plate.getX()).withWidth(plate.getWidth())));
    juce::RectangleList<int> repainted;
    for (const auto& area : recorder->areas)
    {
        EXPECT_FALSE(area.intersects(plate)) << area.toString();
        repainted.add(area);
    }
    // What does show of the display, left and right of the plate, is all repainted.
    juce::RectangleList<int> visible(display);
    visible.subtract(plate);
    for (const auto& area : visible)
        EXPECT_TRUE(repainted.containsRectangle(area)) << area.toString();

    // Closed again, the whole display is repainted at every tick.
    view().backgroundClicked();
    editor->timerCallback();
    recorder->clear();
    editor->timerCallback();
    ASSERT_EQ(recorder->areas.size(), 1u);
    EXPECT_EQ(recorder->areas[0], display);
}

TEST_F(EditorPresetSide, ClosingTheEditorWithTheOverlayAndADialogOpenLeavesTheProcessorWorking)
{
    view().revealClicked();
    view().saveAsClicked();
    closeEditor();

    // The processor still answers the host, and a new editor starts closed.
    juce::MemoryBlock chunk;
    processor->getStateInformation(chunk);
    EXPECT_EQ(chunk.getSize(), 68u);
    openEditor();
    EXPECT_EQ(view().getParentComponent(), nullptr);
    EXPECT_EQ(barName(), "Default");
}
} // namespace
