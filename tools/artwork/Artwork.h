#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace artwork
{
// The typefaces the captions are set in.
struct Typefaces
{
    juce::Typeface::Ptr semiBold;
    juce::Typeface::Ptr regular;
};

// The resolutions a picture is written in. The editor's pictures come at 1x and 2x and are
// chosen by the display's scale; the preset panel's exist only at 2x, because the panel always
// draws them at half their pixel size, whatever the display.
enum class Resolutions
{
    singleAndDouble,
    doubleOnly
};

// One picture: its resource base name, its size in 1x pixels and how to paint it in 1x
// coordinates (the 2x picture is painted through a scaling transform, at full resolution).
struct Picture
{
    const char* name;
    int width;
    int height;
    std::function<void(juce::Graphics&, float scale)> paint;
    Resolutions resolutions = Resolutions::singleAndDouble;
};

// The scales a picture is rendered at, and the file name of each ("knob_bass.png",
// "knob_bass2x.png").
std::vector<int> scalesOf(const Picture& picture);
juce::String fileName(const Picture& picture, int scale);

std::vector<Picture> allPictures(const Typefaces& typefaces);

// Renders a picture at the given scale into a fresh ARGB image.
juce::Image render(const Picture& picture, int scale);

// A typeface at a height, its letters spaced further apart by kerning (a share of the height).
juce::Font font(const juce::Typeface::Ptr& typeface, float height, float kerning = 0.0f);

// The preset overlay's near-black plate, which its captions are painted for.
const juce::Colour overlayPlate(0xff202020);
} // namespace artwork
