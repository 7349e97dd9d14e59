/*
 * Checks that holders share one font set: the first acquire creates it, later ones get the same
 * set, and the last release removes it. The set is reached through static calls, so every acquire
 * is paired with a release to leave nothing behind for other tests.
 */
#include <SharedFontSet.h>
#include <gtest/gtest.h>

TEST(SharedFontSet, OneSetWhileAnyHolderRemainsAndAFreshOneAfterTheLast)
{
    // Holds only while nothing else in the process has acquired the set.
    ASSERT_EQ(SharedFontSet::get(), nullptr);

    auto* first = SharedFontSet::acquire(juce::Font(10.0f), juce::Font(11.0f), juce::Font(12.0f));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SharedFontSet::get(), first);
    EXPECT_FLOAT_EQ(first->firstFont.getHeight(), 10.0f);
    EXPECT_FLOAT_EQ(first->thirdFont.getHeight(), 12.0f);

    // The second holder's fonts are dropped.
    auto* second = SharedFontSet::acquire(juce::Font(20.0f), juce::Font(21.0f), juce::Font(22.0f));
    EXPECT_EQ(second, first);
    EXPECT_FLOAT_EQ(second->firstFont.getHeight(), 10.0f);

    SharedFontSet::release();
    EXPECT_EQ(SharedFontSet::get(), first);
    SharedFontSet::release();
    EXPECT_EQ(SharedFontSet::get(), nullptr);

    auto* fresh = SharedFontSet::acquire(juce::Font(30.0f), juce::Font(31.0f), juce::Font(32.0f));
    EXPECT_FLOAT_EQ(fresh->firstFont.getHeight(), 30.0f);
    EXPECT_FLOAT_EQ(fresh->secondFont.getHeight(), 31.0f);
    SharedFontSet::release();
    EXPECT_EQ(SharedFontSet::get(), nullptr);
}
