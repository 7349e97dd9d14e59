// Draws the editor's pictures, each at 1x and 2x, and the preset panel's, at 2x only, into a
// folder as PNG files named after their resource ("knob_bass.png", "knob_bass2x.png",
// "pm_save2x.png"), plus contact_sheet.png with all of them.
//
//   pilk_artwork <output folder> <semi-bold typeface> <regular typeface>

#include "Artwork.h"
#include "ReviewSheet.h"

#include <iostream>

namespace
{
juce::Typeface::Ptr loadTypeface(const juce::File& file)
{
    juce::MemoryBlock data;
    if (!file.loadFileAsData(data))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream(image, stream);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: pilk_artwork <output folder> <semi-bold typeface> <regular typeface>\n";
        return 2;
    }

    int result = 0;
    {
        const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
        artwork::Typefaces typefaces{
            loadTypeface(juce::File::getCurrentWorkingDirectory().getChildFile(argv[2])),
            loadTypeface(juce::File::getCurrentWorkingDirectory().getChildFile(argv[3]))};
        if (typefaces.semiBold == nullptr || typefaces.regular == nullptr || !folder.createDirectory())
        {
            std::cerr << "pilk_artwork: cannot read the typefaces or create " << argv[1] << "\n";
            return 1;
        }

        const auto pictures = artwork::allPictures(typefaces);
        for (const auto& picture : pictures)
        {
            for (int scale : artwork::scalesOf(picture))
            {
                const auto name = artwork::fileName(picture, scale);
                if (!writePng(artwork::render(picture, scale), folder.getChildFile(name)))
                {
                    std::cerr << "pilk_artwork: cannot write " << name << "\n";
                    result = 1;
                }
            }
        }
        if (!writePng(artwork::contactSheet(pictures, typefaces), folder.getChildFile("contact_sheet.png")))
            result = 1;
    }
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
