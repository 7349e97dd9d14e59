// Runs without any X server. DISPLAY is set to a name that cannot be parsed, before the
// framework starts: with DISPLAY unset the framework would try ":0", which may well exist.

#include "EditorTestSupport.h"

#include <OMImages.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
[[maybe_unused]] const int noDisplay = setenv("DISPLAY", "none", 1);
}

TEST(LoadScaledImage, GivesAnEmptyImageWithoutAMainDisplay)
{
    for (auto& d : juce::Desktop::getInstance().getDisplays().displays)
        EXPECT_FALSE(d.isMain);
    EXPECT_FALSE(loadScaledImage("knob_mix").isValid());
    EXPECT_FALSE(loadScaledImage("main").isValid());
}
