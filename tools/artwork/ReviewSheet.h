#pragma once

#include "Artwork.h"

#include <vector>

namespace artwork
{
// The review sheet: every picture at its scales, the editor as the pictures compose it with its
// controls at a few telling positions, and the preset panel's overlay, its dialogs and the preset
// bar as their pictures compose them.
juce::Image contactSheet(const std::vector<Picture>& pictures, const Typefaces& typefaces);
} // namespace artwork
