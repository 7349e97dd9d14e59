/*
 * Finds embedded picture bytes by name and decodes them through JUCE's image cache.
 */
#include "PMImages.h"

#include <BinaryData.h>

juce::Image loadPanelImage(const char* resourceName)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(resourceName, size);
    if (data == nullptr || size <= 0)
        return {};
    // The cache keys on the data's address, so repeated calls can share one decoded image.
    return juce::ImageCache::getFromMemory(data, size);
}
