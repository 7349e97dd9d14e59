// The editor without any X server, as a host without a display might build it: no picture can
// be chosen for a display scale, and everything must still work without them.

#include "EditorFixture.h"

#include <cstdlib>

using namespace editor_test;
using I = EditorInspector;

namespace
{
[[maybe_unused]] const int noDisplay = setenv("DISPLAY", "none", 1);

class EditorWithoutDisplay : public EditorTest
{
};
} // namespace

TEST_F(EditorWithoutDisplay, BuildsPaintsTicksAndClosesWithoutPictures)
{
    EXPECT_FALSE(I::background(*editor).isValid());
    EXPECT_FALSE(I::makeUpBack(*editor).isValid());
    EXPECT_EQ(I::controls(*editor).size(), (size_t)pilkparams::count);

    // Only the fill colour shows where the pictures would be.
    Painting p(*editor);
    EXPECT_TRUE(p.context->images.empty());
    EXPECT_EQ(p.image.getPixelAt(500, 100), juce::Colour::fromFloatRGBA(0.22f, 0.24f, 0.26f, 1.0f));

    hostSets(pilkparams::maximize, 0.0f);
    fresh.prepare(44100.0);
    fresh.runBlock();
    tick();
    EXPECT_EQ(I::maximizeSwitch(*editor).getValue(), 0.0f);

    // The whole window, children and all, renders to nothing worse than empty controls.
    const auto snapshot = editor->createComponentSnapshot(editor->getLocalBounds());
    EXPECT_EQ(snapshot.getWidth(), 1024);

    auto& knob = I::bassKnob(*editor);
    knob.mouseDown(mouseAt(knob, 18, 18));
    knob.mouseDrag(mouseAt(knob, 18, 0, {}, {18, 18}));
    knob.mouseUp(mouseAt(knob, 18, 0, {}, {18, 18}));
    EXPECT_GT(parameter(pilkparams::eqLowGain).getValue(), 0.5f);
    editor.reset();
}
