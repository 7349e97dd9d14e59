/*
 * Checks the pictures and typefaces built into the binary data, both their sizes and the look that
 * the drawing code counts on. decode turns a resource name into an image, invalid when the name is
 * unknown, and the picture tests read sizes and pixels from it. The later tests cover the preset
 * panel: a table lists its pictures with their sizes, contrastOn and samePixels compare the forms
 * of a button, and the plate test draws nine pieces into one view and measures the result. The
 * tests share constants only and may run in any order.
 */
#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
// Takes the embedded name, such as "main_png" for main.png. Data that cannot be decoded also comes
// back as an invalid image, so isValid covers both a missing and a broken picture.
juce::Image decode(const juce::String& name)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(name.toRawUTF8(), size);
    if (data == nullptr)
        return {};
    return juce::ImageFileFormat::loadFrom(data, (size_t)size);
}
} // namespace

TEST(Artwork, EveryPictureExistsAtBothScalesWithItsExactSize)
{
    // Sizes are those of the 1x picture; the 2x one must be exactly double, so knob_makeup_back at
    // 64 x 66 needs a 128 x 132 partner.
    struct Entry
    {
        const char* name;
        int width, height;
    };
    const Entry pictures[] = {
        {"main", 1024, 335},
        {"knob_makeup_back", 64, 66},
        {"knob_bass", 36, 36},
        {"knob_mid", 36, 36},
        {"knob_treble", 36, 36},
        {"knob_mix", 36, 36},
        {"knob_makeup_front", 36, 36},
        {"ds_1", 56, 31},
        {"ds_2", 56, 31},
        {"ms_1", 74, 31},
        {"ms_2", 74, 31},
        {"ms_3", 74, 31},
        {"btn_bypass", 34, 34},
        {"btn_bypass_active", 34, 34},
        {"meter_led_green", 4, 4},
        {"meter_led_yellow", 4, 4},
        {"meter_led_red", 4, 4},
        {"meter_led_off", 4, 4},
    };
    for (const auto& p : pictures)
    {
        SCOPED_TRACE(p.name);
        const auto single = decode(juce::String(p.name) + "_png");
        const auto doubled = decode(juce::String(p.name) + "2x_png");
        ASSERT_TRUE(single.isValid());
        ASSERT_TRUE(doubled.isValid());
        EXPECT_EQ(single.getWidth(), p.width);
        EXPECT_EQ(single.getHeight(), p.height);
        EXPECT_EQ(doubled.getWidth(), 2 * p.width);
        EXPECT_EQ(doubled.getHeight(), 2 * p.height);
    }
}

TEST(Artwork, TheBackgroundCoversTheWholeWindowAndTheControlsKeepTransparentCorners)
{
    for (const char* name : {"main_png", "main2x_png"})
    {
        const auto main = decode(name);
        ASSERT_TRUE(main.isValid());
        // Samples three points, not the whole picture: for the 1024 x 335 one these are 0, 0, then
        // 1023, 334 and 512, 5.
        for (auto [x, y] :
             {std::pair{0, 0}, {main.getWidth() - 1, main.getHeight() - 1}, {main.getWidth() / 2, 5}})
            EXPECT_EQ(main.getPixelAt(x, y).getAlpha(), 255) << name << " at " << x << ", " << y;
    }
    // Knobs turn, so whatever lies outside their circle must be see-through.
    for (const char* name : {"knob_bass_png", "knob_makeup_front2x_png", "btn_bypass_png"})
        EXPECT_EQ(decode(name).getPixelAt(0, 0).getAlpha(), 0) << name;
}

TEST(Artwork, BothTypefacesAreEmbedded)
{
    for (const auto& [name, style] :
         {std::pair{"overpasssemibold_ttf", "SemiBold"}, {"overpassregular_ttf", "Regular"}})
    {
        SCOPED_TRACE(name);
        int size = 0;
        const char* data = BinaryData::getNamedResource(name, size);
        ASSERT_NE(data, nullptr);
        auto typeface = juce::Typeface::createSystemTypefaceFor(data, (size_t)size);
        ASSERT_NE(typeface, nullptr);
        // Both files belong to one family, so the family name is the same and the style has to
        // tell them apart.
        EXPECT_EQ(typeface->getName(), "Overpass");
        EXPECT_TRUE(typeface->getStyle().contains(style)) << typeface->getStyle();
    }
}

namespace
{
// The preset panel's pictures: 2x pictures only, which the panel draws at half their size.
struct PanelPicture
{
    // Includes the 2x ending, so a test adds just "_png". The size is that of the file: pm_save2x
    // at 106 x 48 is drawn 53 x 24.
    const char* name;
    int width, height;
};

const PanelPicture panelPictures[] = {
    {"button_preset_left2x", 52, 44},
    {"button_preset_left_disabled2x", 52, 44},
    {"button_preset_right2x", 52, 44},
    {"button_preset_right_disabled2x", 52, 44},
    {"pm_delete2x", 36, 36},
    {"pm_delete_down2x", 36, 36},
    {"pm_saveas2x", 144, 48},
    {"pm_saveas_down2x", 144, 48},
    {"pm_save2x", 106, 48},
    {"pm_save_down2x", 106, 48},
    {"pm_save_disabled2x", 106, 48},
    {"pm_load2x", 120, 48},
    {"pm_load_down2x", 120, 48},
    {"pm_export2x", 136, 48},
    {"pm_export_down2x", 136, 48},
    {"pm_label_presetname2x", 106, 14},
    {"pm_dialog_cancel2x", 96, 48},
    {"pm_dialog_cancel_down2x", 96, 48},
    {"pm_dialog_save2x", 112, 48},
    {"pm_dialog_save_down2x", 112, 48},
    {"pm_dialog_save_disabled2x", 112, 48},
    {"pm_dialog_overwrite2x", 112, 48},
    {"pm_dialog_overwrite_down2x", 112, 48},
    {"pm_dialog_delete2x", 96, 48},
    {"pm_dialog_delete_down2x", 96, 48},
    {"pm_plate_topleft2x", 32, 32},
    {"pm_plate_top2x", 32, 32},
    {"pm_plate_topright2x", 32, 32},
    {"pm_plate_right2x", 32, 32},
    {"pm_plate_bottomright2x", 32, 32},
    {"pm_plate_bottom2x", 32, 32},
    {"pm_plate_bottomleft2x", 32, 32},
    {"pm_plate_left2x", 32, 32},
    {"pm_plate_centre2x", 32, 32},
    {"pm_label_category2x", 82, 14},
    {"pm_label_preset2x", 60, 14},
};

const juce::Colour plateColour(0xff202020);

// The largest difference in brightness between a picture, laid over its ground, and that ground.
float contrastOn(const juce::Image& picture, juce::Colour ground)
{
    // A clear pixel leaves the ground as it is and adds nothing; a half-clear one counts by what
    // shows after blending. The absolute difference lets dark ink on a light ground and light ink
    // on a dark one count alike.
    float most = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            most = juce::jmax(
                most, std::abs(ground.overlaidWith(picture.getPixelAt(x, y)).getPerceivedBrightness() -
                               ground.getPerceivedBrightness()));
    return most;
}

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    // Bounds come first, so getPixelAt stays inside both images. Two invalid images would count as
    // equal, which is why the caller checks isValid before.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace

TEST(Artwork, EveryPanelPictureExistsOnlyAt2xWithItsExactSize)
{
    for (const auto& p : panelPictures)
    {
        SCOPED_TRACE(p.name);
        const auto picture = decode(juce::String(p.name) + "_png");
        ASSERT_TRUE(picture.isValid());
        EXPECT_EQ(picture.getWidth(), p.width);
        EXPECT_EQ(picture.getHeight(), p.height);
        EXPECT_TRUE(picture.hasAlphaChannel());

        // No 1x form beside it: the panel never looks one up.
        int size = 0;
        const auto single = juce::String(p.name).dropLastCharacters(2) + "_png";
        EXPECT_EQ(BinaryData::getNamedResource(single.toRawUTF8(), size), nullptr) << single;
    }
}

TEST(Artwork, PressedAndGreyedFormsDifferFromTheNormalOneAndGreyedOnesHaveLessContrast)
{
    const juce::Colour presetBar(0xfff1f0eb), headerBar(0xff141414), dialogBox(0xff333333);
    // Each row names two forms of one button. A greyed form must both differ and stand out less; a
    // pressed one need only differ, so its ground is not read and stays empty.
    struct Pair
    {
        const char* normal;
        const char* other;
        bool greyed;
        juce::Colour ground; // what the picture lies on
    };
    const Pair pairs[] = {
        {"button_preset_left2x_png", "button_preset_left_disabled2x_png", true, presetBar},
        {"button_preset_right2x_png", "button_preset_right_disabled2x_png", true, presetBar},
        {"pm_save2x_png", "pm_save_disabled2x_png", true, headerBar},
        {"pm_dialog_save2x_png", "pm_dialog_save_disabled2x_png", true, dialogBox},
        {"pm_delete2x_png", "pm_delete_down2x_png", false, {}},
        {"pm_saveas2x_png", "pm_saveas_down2x_png", false, {}},
        {"pm_save2x_png", "pm_save_down2x_png", false, {}},
        {"pm_load2x_png", "pm_load_down2x_png", false, {}},
        {"pm_export2x_png", "pm_export_down2x_png", false, {}},
        {"pm_dialog_cancel2x_png", "pm_dialog_cancel_down2x_png", false, {}},
        {"pm_dialog_save2x_png", "pm_dialog_save_down2x_png", false, {}},
        {"pm_dialog_overwrite2x_png", "pm_dialog_overwrite_down2x_png", false, {}},
        {"pm_dialog_delete2x_png", "pm_dialog_delete_down2x_png", false, {}},
    };
    for (const auto& p : pairs)
    {
        SCOPED_TRACE(p.other);
        const auto normal = decode(p.normal), other = decode(p.other);
        ASSERT_TRUE(normal.isValid());
        ASSERT_TRUE(other.isValid());
        EXPECT_FALSE(samePixels(normal, other));
        if (p.greyed)
        {
            // Both forms are measured on the ground they are drawn on, as contrast depends on it.
            // If the normal one reaches 0.5, the greyed one must stay under 0.3.
            EXPECT_LT(contrastOn(other, p.ground), 0.6f * contrastOn(normal, p.ground));
        }
    }
}

// The bar stretches the 52 x 44 arrow pictures to 26 x 26 over its 23 x 23 buttons, which cut off
// 1.5 pixels on every side: 3 columns and about 2.5 rows of the picture.
TEST(Artwork, ThePresetArrowsPointTheirWayAndStayClearOfTheEdgesTheBarCutsOff)
{
    for (const auto& [name, pointsLeft] : {std::pair{"button_preset_left2x_png", true},
                                           {"button_preset_left_disabled2x_png", true},
                                           {"button_preset_right2x_png", false},
                                           {"button_preset_right_disabled2x_png", false}})
    {
        SCOPED_TRACE(name);
        const auto arrow = decode(name);
        ASSERT_TRUE(arrow.isValid());
        const int w = arrow.getWidth(), h = arrow.getHeight();

        // Sums of alpha times column and of alpha alone, for the middle rows and for the rest.
        // Their quotient is the mean column of the ink there, with soft edge pixels counting by
        // their alpha.
        float middle = 0, middleInk = 0, ends = 0, endsInk = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float a = arrow.getPixelAt(x, y).getFloatAlpha();
                // Three rows rather than 2.5, since half a row cannot be left out: 1.5 x 44 / 26
                // is about 2.54.
                if (x < 3 || x >= w - 3 || y < 3 || y >= h - 3)
                {
                    EXPECT_EQ(a, 0.0f) << x << ", " << y;
                }
                // With h = 44 this is |y - 22| < 7, rows 16 to 28.
                const bool inMiddle = std::abs(y - h / 2) < h / 6;
                (inMiddle ? middle : ends) += a * (float)x;
                (inMiddle ? middleInk : endsInk) += a;
            }
        ASSERT_GT(middleInk, 0.0f);
        ASSERT_GT(endsInk, 0.0f);
        // A chevron's point lies further out than its two ends.
        if (pointsLeft)
        {
            // The margin is two columns: with the ends averaging column 26, the point must average
            // below 24.
            EXPECT_LT(middle / middleInk, ends / endsInk - 2);
        }
        else
        {
            EXPECT_GT(middle / middleInk, ends / endsInk + 2);
        }
    }
}

TEST(Artwork, TheCaptionsAreLightGreyOnATransparentGround)
{
    for (const char* name : {"pm_label_category2x_png", "pm_label_preset2x_png", "pm_label_presetname2x_png"})
    {
        SCOPED_TRACE(name);
        const auto label = decode(name);
        ASSERT_TRUE(label.isValid());
        int opaque = 0, clear = 0;
        for (int y = 0; y < label.getHeight(); ++y)
            for (int x = 0; x < label.getWidth(); ++x)
            {
                const auto c = label.getPixelAt(x, y);
                // Adds 1 for a clear pixel. Pixels between clear and opaque, the soft edges of the
                // letters, enter neither count.
                clear += c.getAlpha() == 0;
                if (c.getAlpha() == 255)
                {
                    ++opaque;
                    EXPECT_EQ(c.getARGB(), 0xffbbbbbbu) << x << ", " << y;
                }
            }
        EXPECT_GT(opaque, 0);
        // For the 82 x 14 caption that is more than 574 clear pixels of 1148.
        EXPECT_GT(clear, label.getWidth() * label.getHeight() / 2);
        // The capitals use the picture's height and most of its width, and stay inside it.
        for (int y : {0, label.getHeight() - 1})
        {
            for (int x = 0; x < label.getWidth(); ++x)
                EXPECT_LT(label.getPixelAt(x, y).getAlpha(), 255) << x << ", " << y;
        }
    }
}

// The nine pieces drawn into a 370 x 335 view exactly as the panel draws them: corners at half
// size, edges and centre stretched.
TEST(Artwork, ThePlatePiecesComposeADarkPlateElevenPixelsInsideTheViewWithASoftShadow)
{
    // One even colour is what lets the centre be stretched to any size without a visible change.
    const auto centre = decode("pm_plate_centre2x_png");
    ASSERT_TRUE(centre.isValid());
    for (int y = 0; y < centre.getHeight(); ++y)
        for (int x = 0; x < centre.getWidth(); ++x)
            ASSERT_EQ(centre.getPixelAt(x, y), plateColour) << x << ", " << y;

    constexpr int w = 370, h = 335;
    juce::Image view(juce::Image::ARGB, w, h, true);
    {
        // Lives in its own block so that drawing is finished before the pixels are read back.
        juce::Graphics g(view);
        // The pieces tile the view without gap or overlap: 16 + 338 + 16 = 370 across and 16 + 303
        // + 16 = 335 down.
        const std::pair<const char*, juce::Rectangle<float>> pieces[] = {
            {"pm_plate_topleft2x_png", {0, 0, 16, 16}},
            {"pm_plate_top2x_png", {16, 0, w - 32, 16}},
            {"pm_plate_topright2x_png", {w - 16, 0, 16, 16}},
            {"pm_plate_right2x_png", {w - 16, 16, 16, h - 32}},
            {"pm_plate_bottomright2x_png", {w - 16, h - 16, 16, 16}},
            {"pm_plate_bottom2x_png", {16, h - 16, w - 32, 16}},
            {"pm_plate_bottomleft2x_png", {0, h - 16, 16, 16}},
            {"pm_plate_left2x_png", {0, 16, 16, h - 32}},
            {"pm_plate_centre2x_png", {16, 16, w - 32, h - 32}},
        };
        for (const auto& [name, area] : pieces)
        {
            const auto piece = decode(name);
            ASSERT_TRUE(piece.isValid()) << name;
            g.drawImage(piece, area, juce::RectanglePlacement::stretchToFit);
        }
    }
    const auto alpha = [&](int x, int y) { return view.getPixelAt(x, y).getFloatAlpha(); };

    // The plate's edge, in the middle of each side: plate inside, shadow outside.
    for (auto [inside, outside] : {std::pair{juce::Point{185, 11}, juce::Point{185, 10}},
                                   {{185, h - 12}, {185, h - 11}},
                                   {{11, 167}, {10, 167}},
                                   {{w - 12, 167}, {w - 11, 167}}})
    {
        // The plate runs from row 11 to 323 and from column 11 to 358; the next pixel outwards,
        // such as row 324 or column 359, is shadow. Just the middle of each side is tested here.
        EXPECT_EQ(view.getPixelAt(inside.x, inside.y), plateColour) << inside.toString();
        EXPECT_LT(alpha(outside.x, outside.y), 0.5f) << outside.toString();
        EXPECT_EQ(view.getPixelAt(outside.x, outside.y).getBrightness(), 0.0f) << outside.toString();
    }
    EXPECT_EQ(view.getPixelAt(185, 167), plateColour);

    // The shadow at the plate's edge: faint above, stronger beside, strongest below.
    EXPECT_NEAR(alpha(185, 10), 0.10f, 0.035f);
    // The same figure left and right, with less above and more below, fits a shadow moved straight
    // down. The tolerance is about 9 of 255 alpha steps.
    EXPECT_NEAR(alpha(10, 167), 0.23f, 0.035f);
    EXPECT_NEAR(alpha(w - 11, 167), 0.23f, 0.035f);
    EXPECT_NEAR(alpha(185, h - 11), 0.37f, 0.035f);

    // It fades out over 5 pixels above, 8 beside and 11 below; beyond, the view is clear.
    EXPECT_GT(alpha(185, 7), 0.0f);
    EXPECT_GT(alpha(4, 167), 0.0f);
    EXPECT_GT(alpha(185, h - 3), 0.0f);
    // Row 7 must still show shadow and rows 0 to 4 none, so rows 5 and 6 are left open for the
    // fade to end in.
    for (int y = 0; y <= 4; ++y)
        EXPECT_EQ(alpha(185, y), 0.0f) << y;
    // Column 3 is left open the same way, between the shadow at 4 and the clear columns 0 to 2. w
    // - 1 - x mirrors the clear columns on the right.
    for (int x = 0; x <= 2; ++x)
    {
        EXPECT_EQ(alpha(x, 167), 0.0f) << x;
        EXPECT_EQ(alpha(w - 1 - x, 167), 0.0f) << x;
    }
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(alpha(x, y), 0.0f) << x << ", " << y;

    // Slightly rounded corners: the corner pixel is not yet plate, three pixels along it is.
    for (auto [corner, along] : {std::pair{juce::Point{11, 11}, juce::Point{14, 11}},
                                 {{w - 12, 11}, {w - 15, 11}},
                                 {{11, h - 12}, {11, h - 15}},
                                 {{w - 12, h - 12}, {w - 12, h - 15}}})
    {
        // At the top the second pixel lies three columns inwards, at the bottom three rows up, so
        // the rounding is checked along both a horizontal and a vertical side.
        EXPECT_NE(view.getPixelAt(corner.x, corner.y), plateColour) << corner.toString();
        EXPECT_EQ(view.getPixelAt(along.x, along.y), plateColour) << along.toString();
    }

    // No step where a corner piece meets an edge piece: along each side the shadow is even.
    const auto even = [&](juce::Point<int> from, juce::Point<int> step, int count)
    {
        // Each pixel is held against the first, not its neighbour, so a slow drift fails as well
        // as a step. One alpha step of 255 is allowed for rounding.
        const auto first = view.getPixelAt(from.x, from.y).getAlpha();
        for (int k = 1; k < count; ++k)
        {
            const auto p = from + step * k;
            EXPECT_NEAR(view.getPixelAt(p.x, p.y).getAlpha(), first, 1) << p.toString();
        }
    };
    // Depth counts outwards from the plate, so depth 1 is row 10 above and row 324 below. The runs
    // above and below go from column 14 to 355, across the joints at 16 and 354; those at the
    // sides go from row 16 to 318, the length of the edge pieces.
    for (int depth = 1; depth <= 4; ++depth)
    {
        even({14, 11 - depth}, {1, 0}, w - 28);         // above
        even({14, h - 11 - 1 + depth}, {1, 0}, w - 28); // below
        even({11 - depth, 16}, {0, 1}, h - 32);         // left
        even({w - 11 - 1 + depth, 16}, {0, 1}, h - 32); // right
    }
}
