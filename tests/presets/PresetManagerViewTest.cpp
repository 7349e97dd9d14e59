// The preset manager's view: its construction, layout and drawing.
#include "PresetManagerTestSupport.h"

namespace
{
using namespace manager_test;

TEST_F(ViewTest, LaysOutTheButtonRowTheListsAndTheDialogsByTheWidth)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> panel, categories, presets, dialogs;
    };
    // The expected figures follow from w - 32. At w = 400 that is 368: 0.4 x 368 = 147.2, plus 8
    // is 155.2, cut to 155 for the categories; 0.6 x 368 = 220.8, less 26 is 194.8, cut to 194 for
    // the presets. The button row is 45 narrower than the view, the dialogs are 26 smaller both
    // ways, and the lists are 91 less high.
    const Case cases[] = {
        // The editor's size.
        {370, 335, {23, 20, 325, 24}, {19, 71, 143, 244}, {171, 71, 176, 244}, {13, 13, 344, 309}},
        // 0.4 x 339 = 135.6 and 0.6 x 339 = 203.4: every share truncated.
        {371, 335, {23, 20, 326, 24}, {19, 71, 143, 244}, {171, 71, 177, 244}, {13, 13, 345, 309}},
        {400, 300, {23, 20, 355, 24}, {19, 71, 155, 209}, {183, 71, 194, 209}, {13, 13, 374, 274}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.w);
        // One view is resized through all cases, so each layout has to replace the bounds left by
        // the case before.
        view().setSize(c.w, c.h);
        EXPECT_EQ(Inspector::panel(view()).getBounds(), c.panel);
        EXPECT_EQ(Inspector::categoriesScroller(view()).getBounds(), c.categories);
        EXPECT_EQ(Inspector::presetsScroller(view()).getBounds(), c.presets);
        // The dialogs have their place while they are closed.
        EXPECT_EQ(Inspector::saveAsDialog(view()).getBounds(), c.dialogs);
        EXPECT_EQ(Inspector::confirmDialog(view()).getBounds(), c.dialogs);
    }
}

TEST_F(ViewTest, PaintsThePlateTheHeaderTheLabelsAndTheListPlatesInOrder)
{
    // Painting calls only the view's own paint, so nothing drawn by the lists, buttons or dialogs
    // gets into the records.
    Painting painting(view());
    const auto& context = *painting.context;

    // The nine plate pieces, then the two labels, each stretched into its rectangle.
    const auto pictures = Inspector::pictures(view());
    // The context records a picture by its pixel data pointer, which copies of a juce::Image
    // share, so names are turned into those pointers. An unknown name gives null and fails the
    // comparison instead of matching some other piece.
    const auto picture = [&](const char* name)
    {
        for (const auto& p : pictures)
            if (std::string(p.first) == name)
                return p.second->getPixelData();
        return static_cast<juce::ImagePixelData*>(nullptr);
    };
    struct Drawn
    {
        const char* picture;
        juce::Rectangle<float> into;
    };
    // The pieces tile a 370 x 335 view without gaps: 16 + 338 + 16 = 370 across and 16 + 303 + 16
    // = 335 down. The preset label starts at the untruncated 0.4 x 338 + 36 = 171.2, where the
    // scroller below it starts at 171.
    const Drawn expected[] = {
        {"plateTopLeft", {0, 0, 16, 16}},         {"plateTop", {16, 0, 338, 16}},
        {"plateTopRight", {354, 0, 16, 16}},      {"plateRight", {354, 16, 16, 303}},
        {"plateBottomRight", {354, 319, 16, 16}}, {"plateBottom", {16, 319, 338, 16}},
        {"plateBottomLeft", {0, 319, 16, 16}},    {"plateLeft", {0, 16, 16, 303}},
        {"plateCentre", {16, 16, 338, 303}},      {"categoryLabel", {19, 60, 41, 7}},
        {"presetLabel", {171.2f, 60, 30, 7}},
    };
    // This has to stop the test on a mismatch, since the loop indexes both sequences by the same
    // i. Images and paths are recorded in separate lists, so order is checked within each kind but
    // not between the two.
    ASSERT_EQ(context.images.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(expected[i].picture);
        EXPECT_EQ(context.images[i].pixels, picture(expected[i].picture));
        const auto into = destinationOf(context.images[i]);
        EXPECT_NEAR(into.getX(), expected[i].into.getX(), 1e-3);
        EXPECT_NEAR(into.getY(), expected[i].into.getY(), 1e-3);
        EXPECT_NEAR(into.getWidth(), expected[i].into.getWidth(), 1e-3);
        EXPECT_NEAR(into.getHeight(), expected[i].into.getHeight(), 1e-3);
    }

    // The header bar, then the two list plates, which follow the untruncated shares.
    struct Filled
    {
        juce::Rectangle<float> area;
        juce::uint32 colour;
    };
    // For a width of 370 the shares are taken of 338: 0.4 x 338 + 10 = 145.2 for the categories
    // plate and 0.6 x 338 - 24 = 178.8 for the presets plate. The tolerance below absorbs float
    // rounding in these fractions.
    const Filled fills[] = {
        {{12, 12, 346, 40}, 0xff141414},
        {{19, 70, 145.2f, 244}, 0xff2b2b2b},
        {{171.2f, 70, 178.8f, 244}, 0xff2b2b2b},
    };
    ASSERT_EQ(context.paths.size(), std::size(fills));
    for (size_t i = 0; i < std::size(fills); ++i)
    {
        SCOPED_TRACE(i);
        const auto& area = context.paths[i].area;
        EXPECT_NEAR(area.getX(), fills[i].area.getX(), 1e-3);
        EXPECT_NEAR(area.getY(), fills[i].area.getY(), 1e-3);
        EXPECT_NEAR(area.getWidth(), fills[i].area.getWidth(), 1e-3);
        EXPECT_NEAR(area.getHeight(), fills[i].area.getHeight(), 1e-3);
        EXPECT_EQ(context.paths[i].colour.getARGB(), fills[i].colour);
    }

    // The header's top corners are round, the bottom ones square: its bottom-left corner
    // pixel is the header's colour, its top-left one only partly covered by it.
    EXPECT_EQ(painting.image.getPixelAt(12, 51).getARGB(), 0xff141414u);
    EXPECT_NE(painting.image.getPixelAt(12, 12).getARGB(), 0xff141414u);
}

TEST_F(ViewTest, APictureThatIsMissingLeavesOnlyItsPieceUndrawn)
{
    // Of the eleven pictures ten are left to draw, and the three filled shapes do not depend on
    // any of them. The change touches this test's view only, as the fixture builds a new one for
    // each test.
    Inspector::dropPlateCentre(view());
    Painting painting(view());
    EXPECT_EQ(painting.context->images.size(), 10u);
    EXPECT_EQ(painting.context->paths.size(), 3u);
}

TEST_F(ViewTest, ThePanelPicturesAreThereAtTheirPixelSizes)
{
    for (const auto& [name, image] : Inspector::pictures(view()))
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(image->isValid());
        const bool label = std::string(name).find("Label") != std::string::npos;
        // The labels have twice the pixels of the area they are painted into: 82 x 14 for 41 x 7,
        // and 60 x 14 for 30 x 7. The 32 x 32 plate corners are likewise painted at 16 x 16.
        const int width = std::string(name) == "categoryLabel" ? 82
                          : std::string(name) == "presetLabel" ? 60
                                                               : 32;
        EXPECT_EQ(image->getWidth(), width);
        EXPECT_EQ(image->getHeight(), label ? 14 : 32);
    }
}

TEST_F(ViewTest, BuiltOnAValidPresetItShowsItsCategoryWithThePresetSelected)
{
    struct Case
    {
        int category, index;
        Rows presets;
        bool saveEnabled;
    };
    const Case cases[] = {
        {drums, 1, {{"Kit", "Room", "Snap"}, {1}, {}}, false},
        // User presets carry delete buttons, and Save is offered for them.
        {user, 0, {{"Mine", "Zeta"}, {0}, {0, 1}}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.category);
        ASSERT_TRUE(store->selectPreset(c.category, c.index));
        // The view from SetUp was built before this selection, so a new one is needed to see what
        // construction makes of a valid current preset.
        makeView();

        EXPECT_EQ(Inspector::shownCategory(view()), c.category);
        const Rows categories = rowsOf(Inspector::categoriesList(view()));
        EXPECT_EQ(categories.texts, (std::vector<std::string>{"Master", "Drums", "Empty", "User Presets"}));
        EXPECT_EQ(categories.selected, std::vector<int>{c.category});
        EXPECT_TRUE(categories.deletable.empty());

        const Rows presets = rowsOf(Inspector::presetsList(view()));
        EXPECT_EQ(presets.texts, c.presets.texts);
        EXPECT_EQ(presets.selected, c.presets.selected);
        EXPECT_EQ(presets.deletable, c.presets.deletable);

        const Bar bar = barOf(view().getRevealButton());
        EXPECT_EQ(bar.name, current().name.toStdString());
        EXPECT_TRUE(bar.valid);
        EXPECT_EQ(PresetPanelInspector::saveButton(Inspector::panel(view())).isButtonEnabled(),
                  c.saveEnabled);

        // Neither shown nor given a parent: the owner opens it.
        EXPECT_EQ(view().getParentComponent(), nullptr);
        // The fixture adds only the reveal button to the owner, so a parent here would mean that
        // the view had attached itself.
        EXPECT_EQ(view().getNumChildComponents(), 3);
    }
}

TEST_F(ViewTest, BuiltOnAPresetThatIsNotValidItShowsNoPresetsButSelectsThatRecordsCategoryRow)
{
    struct Case
    {
        const char* what;
        int category;
        std::string name;
    };
    // A fresh store's record, and a preset that stopped matching (a host state naming nothing).
    const Case cases[] = {{"fresh store", 0, "missing preset"}, {"no longer valid", drums, "Room"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        store = std::make_unique<PresetStore>(installed.tree.appData);
        // Category 0 marks the fresh store, which is left untouched. The other case selects index
        // 1 of "Drums", which is "Room", and then invalidates it; the name and category are
        // expected to survive while the valid flag does not.
        if (c.category != 0)
        {
            ASSERT_TRUE(store->selectPreset(c.category, 1));
            store->invalidateCurrentPreset();
        }
        makeView();

        // The shown category and the selected row are separate: -1 means no category's presets are
        // listed, although the row of the recorded category is still highlighted.
        EXPECT_EQ(Inspector::shownCategory(view()), -1);
        EXPECT_TRUE(rowsOf(Inspector::presetsList(view())).texts.empty());
        EXPECT_EQ(rowsOf(Inspector::categoriesList(view())).selected, std::vector<int>{c.category});
        const Bar bar = barOf(view().getRevealButton());
        EXPECT_EQ(bar.name, c.name);
        EXPECT_FALSE(bar.valid);
        EXPECT_FALSE(PresetPanelInspector::saveButton(Inspector::panel(view())).isButtonEnabled());
    }
}

TEST_F(ViewTest, TheBackdropDarkensTheOwnerAndAPressOnItIsReported)
{
    auto& backdrop = Inspector::background(view());
    backdrop.setBounds(0, 0, 100, 50);
    Painting painting(backdrop);
    // The image starts out transparent, so the pixel is the backdrop's own colour: black with
    // alpha 0x99, which is 153 / 255 = 0.6.
    EXPECT_EQ(painting.image.getPixelAt(50, 25).getARGB(), 0x99000000u);

    // Opening comes first so that the press has something to close. mouseDown is then called
    // directly, so no hit test decides whether the point lies on the backdrop.
    open();
    ASSERT_TRUE(isOpen());
    // The press closes it, before any release.
    backdrop.mouseDown(mouseAt(backdrop, 500.0f, 300.0f));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(backdrop.getParentComponent(), nullptr);
}
} // namespace
