#pragma once

#include <juce_graphics/juce_graphics.h>

// An embedded picture of the preset panel by its full resource name ("pm_save2x_png"). The
// panel's pictures exist only in their 2x form and are taken as they are, whatever the
// display's scale. An unknown name or undecodable data gives an invalid image, which the
// components treat as a picture that is not there.
juce::Image loadPanelImage(const char* resourceName);
