// The layout header against what the editor and its widgets do: the artwork generator paints
// the background by the same header, so a child that the editor places anywhere else, or a law
// that the widget no longer shares with the header, leaves the pictures out of step with it.

#include "EditorFixture.h"

#include <Meters.h>

#include <cmath>

using namespace editor_test;
using I = EditorInspector;

namespace
{
class EditorLayout : public EditorTest
{
};
} // namespace

TEST_F(EditorLayout, EveryChildLiesWhereTheLayoutHeaderPutsIt)
{
    // At the design's own size and at one that moves the origin by (3, 3).
    for (const auto shift : {juce::Point<int>{0, 0}, juce::Point<int>{3, 3}})
    {
        editor->setSize(pilklayout::designWidth + 2 * shift.x, pilklayout::designHeight + 2 * shift.y);
        SCOPED_TRACE(shift.toString());
        for (const auto& child : I::layout(*editor))
            EXPECT_EQ(child.component->getBounds(), child.layoutEntry + shift) << child.name;
    }
}

// The scale beside the columns is painted where the inverse of the lit-LED law says a level has
// just lit its last LED; a column at that level must light exactly that many.
TEST(EditorLayoutMeters, TheMeterScaleMarksTheLedsTheColumnLightsAtEachLevel)
{
    Meters column;
    column.numLeds = pilklayout::meterLeds;
    column.setBounds(pilklayout::inputMeterLeft);
    // The levels the scale marks, and levels that light the first, a yellow, a red and the last LED.
    for (const float level : {0.0f, -6.0f, -12.0f, -24.0f, -48.0f, -97.9f, -9.0f, 0.64f, 5.45f})
    {
        SCOPED_TRACE(level);
        column.levelDb = level;
        int lit = 0;
        for (int i = 0; i < column.numLeds; ++i)
            lit += column.isLit(i) ? 1 : 0;
        EXPECT_EQ(lit, (int)std::ceil(pilklayout::ledsLitBy(level, pilklayout::meterLeds)));
    }
}
