/*
 * Drives three OMMultiSwitch components with simulated mouse events and checks the value they
 * hold, the calls they report and the pictures they paint. Each test gets freshly set up switches,
 * all reporting to one recording callback, whose list of calls is compared as a whole. Painting
 * goes through a recording graphics context, and the pictures found there are matched with the
 * named resources. A position is stored as its index divided by the count, so a three-way switch
 * stores 0, 1/3 or 2/3.
 */
#include "EditorTestSupport.h"

#include <OMImages.h>
#include <OMMultiSwitch.h>
#include <gtest/gtest.h>

using namespace editor_test;

namespace
{
const char* const twoWay[] = {"ds_1", "ds_2"};
const char* const threeWay[] = {"ms_1", "ms_2", "ms_3"};
const char* const bypass[] = {"btn_bypass", "btn_bypass_active"};

class SwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first argument is the number that comes back in the callback's calls. The widths
        // matter to the tests: at 74 pixels, each of the three positions is about 24.7 pixels
        // wide.
        attack.setup(9, threeWay, 3, &callback);
        attack.setBounds(0, 0, 74, 31);
        lookahead.setup(6, twoWay, 2, &callback);
        lookahead.setBounds(0, 0, 56, 31);
        bypassSwitch.setup(7, bypass, 2, &callback);
        bypassSwitch.toggleMode = true;
        bypassSwitch.setBounds(0, 0, 34, 34);
    }

    static void click(OMMultiSwitch& s, float x, float y = 15) { clickAndRelease(s, x, x, y); }

    static void clickAndRelease(OMMultiSwitch& s, float pressX, float releaseX, float y = 15)
    {
        s.mouseDown(mouseAt(s, pressX, y));
        s.mouseUp(mouseAt(s, releaseX, y, {}, {pressX, y}));
    }

    // The pictures a painting drew, by resource name, with their opacity.
    static std::vector<std::pair<std::string, float>> drawn(OMMultiSwitch& s, const char* const* names,
                                                            int count)
    {
        Painting painting(s);
        std::vector<std::pair<std::string, float>> result;
        for (const auto& image : painting.context->images)
        {
            std::string name = "?";
            // Loading a name again gives the same cached pixel data, so comparing that data
            // identifies the picture. A picture that matches none of the names stays "?" and fails
            // the caller's comparison.
            for (int i = 0; i < count; ++i)
                if (loadScaledImage(names[i]).getPixelData() == image.pixels)
                    name = names[i];
            result.emplace_back(name, image.opacity);
        }
        return result;
    }

    // Declared before the switches, which are given its address, so that it is destroyed after
    // them.
    RecordingCallback callback;
    OMMultiSwitch attack, lookahead, bypassSwitch;
};
} // namespace

TEST_F(SwitchTest, ShowsTheLowerPositionForValuesBetweenStoredOnes)
{
    struct Case
    {
        bool three;
        float value;
        int shown;
    };
    // The shown position is the value times the count, rounded down and kept in range: 0.4999 * 2
    // = 0.9998 shows 0, 0.6667 * 3 = 2.0001 shows 2, and both 1 and 7 show the last position.
    const Case cases[] = {
        {false, 0.0f, 0},       {false, 0.5f, 1},   {false, 0.4999f, 0}, {false, 1.0f, 1},
        {true, 1.0f / 3.0f, 1}, {true, 0.3333f, 0}, {true, 0.6667f, 2},  {true, 2.0f / 3.0f, 2},
        {true, 1.0f, 2},        {true, -0.5f, 0},   {true, 7.0f, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << (c.three ? "three" : "two") << " positions, value " << c.value);
        auto& s = c.three ? attack : lookahead;
        const auto* names = c.three ? threeWay : twoWay;
        // lookahead was set up with 6, yet it must also take a value passed with 9.
        s.setValueFor(9, c.value);
        EXPECT_EQ(s.getShownPosition(), c.shown);
        EXPECT_EQ(drawn(s, names, c.three ? 3 : 2),
                  (std::vector<std::pair<std::string, float>>{{names[c.shown], 1.0f}}));
    }
    EXPECT_TRUE(callback.calls.empty());
}

TEST_F(SwitchTest, ReleasePicksThePositionUnderTheMouseWhereverItLies)
{
    struct Case
    {
        float start, releaseX;
        int position;
    };
    // A release at 37 of 74 pixels gives 37 / 74 * 3 = 1.5, hence position 1. Releases at -5 and
    // 200 lie outside the switch and count for the nearest end.
    const Case cases[] = {{0.0f, 37, 1}, {0.0f, 73, 2}, {2.0f / 3.0f, -5, 0}, {0.0f, 200, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.releaseX);
        attack.setValue(c.start);
        callback.calls.clear();
        clickAndRelease(attack, 10, c.releaseX); // pressed elsewhere: only the release counts
        const float expected = (float)c.position / 3.0f;
        EXPECT_EQ(attack.getValue(), expected);
        EXPECT_EQ(callback.calls,
                  (std::vector<Call>{
                      {"beginGesture", 9, 0, 0}, {"valueChanged", 9, expected, 0}, {"endGesture", 9, 0, 0}}));
    }
}

TEST_F(SwitchTest, ReleaseOnTheShownPositionReportsNothing)
{
    attack.setValue(0.4f); // shows position 1 without being its stored value
    click(attack, 37);
    // The value is not snapped to 1/3, so a click that changes nothing visible leaves the
    // parameter alone.
    EXPECT_EQ(attack.getValue(), 0.4f);
    EXPECT_TRUE(callback.calls.empty());
}

TEST_F(SwitchTest, ToggleModeAlternatesOnReleasesInside)
{
    click(bypassSwitch, 17, 17);
    EXPECT_EQ(bypassSwitch.getValue(), 0.5f);
    click(bypassSwitch, 17, 17);
    EXPECT_EQ(bypassSwitch.getValue(), 0.0f);
    EXPECT_EQ(callback.calls, (std::vector<Call>{{"beginGesture", 7, 0, 0},
                                                 {"valueChanged", 7, 0.5f, 0},
                                                 {"endGesture", 7, 0, 0},
                                                 {"beginGesture", 7, 0, 0},
                                                 {"valueChanged", 7, 0.0f, 0},
                                                 {"endGesture", 7, 0, 0}}));

    callback.calls.clear();
    // The switch is 34 pixels square, so 34 is the first coordinate outside it. The value is 0 at
    // this point, so a release wrongly taken as inside would show up as 0.5.
    for (auto [x, y] : {std::pair{34.0f, 17.0f}, {17.0f, 34.0f}, {-1.0f, 17.0f}, {17.0f, -1.0f}})
    {
        bypassSwitch.mouseDown(mouseAt(bypassSwitch, 17, 17));
        bypassSwitch.mouseUp(mouseAt(bypassSwitch, x, y, {}, {17, 17}));
    }
    EXPECT_EQ(bypassSwitch.getValue(), 0.0f);
    EXPECT_TRUE(callback.calls.empty());
}

TEST_F(SwitchTest, PressedSwitchShowsThePositionUnderTheMouseThrough)
{
    attack.setValue(0.0f);
    attack.mouseDown(mouseAt(attack, 10, 15));
    using Drawn = std::vector<std::pair<std::string, float>>;
    EXPECT_EQ(drawn(attack, threeWay, 3), (Drawn{{"ms_1", 0.8f}}));

    // 60 / 74 * 3 = 2.43, so position 2 is previewed on top of the current picture, both dimmed.
    attack.mouseDrag(mouseAt(attack, 60, 15, {}, {10, 15}));
    EXPECT_EQ(drawn(attack, threeWay, 3), (Drawn{{"ms_1", 0.8f}, {"ms_3", 0.8f}}));

    attack.mouseDrag(mouseAt(attack, 5, 15, {}, {10, 15}));
    EXPECT_EQ(drawn(attack, threeWay, 3), (Drawn{{"ms_1", 0.8f}}));

    attack.mouseUp(mouseAt(attack, 5, 15, {}, {10, 15}));
    EXPECT_EQ(drawn(attack, threeWay, 3), (Drawn{{"ms_1", 1.0f}}));

    // Toggle mode shows no preview, only the dimmed picture.
    bypassSwitch.mouseDown(mouseAt(bypassSwitch, 30, 17));
    // At 30 of 34 pixels a two-way switch without toggle mode would preview its second position.
    EXPECT_EQ(drawn(bypassSwitch, bypass, 2), (Drawn{{"btn_bypass", 0.8f}}));
}
