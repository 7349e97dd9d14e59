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

// One picture: its resource base name, its size in 1x pixels and how to paint it in 1x
// coordinates (the 2x picture is painted through a scaling transform, at full resolution).
struct Picture
{
    const char* name;
    int width;
    int height;
    std::function<void(juce::Graphics&, float scale)> paint;
};

std::vector<Picture> allPictures(const Typefaces& typefaces);

// Renders a picture at the given scale into a fresh ARGB image.
juce::Image render(const Picture& picture, int scale);

// An overview of every picture at both scales, and the editor as the pictures compose it.
juce::Image contactSheet(const std::vector<Picture>& pictures, const Typefaces& typefaces);
} // namespace artwork
