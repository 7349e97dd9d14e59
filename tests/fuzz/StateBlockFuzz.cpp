// libFuzzer target: the processor's state-block reader on arbitrary bytes. The first byte says
// whose data it is (odd: a preset's payload, even: a host's chunk), the rest is the block.
//
// Beyond not crashing, every block read must leave fifteen parameter values from 0 to 1, and
// what the processor then writes for the host must read back, in a second processor on the
// same preset folders, to the same block.
#include "PilkatorAudioProcessor.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "state block: %s\n", what);
    std::abort();
}

// A preset tree of its own, with the factory default and a user preset the hashes can name.
struct Fixture
{
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("pilk-fuzz-state", "", false);
    std::unique_ptr<PilkatorAudioProcessor> reader;
    std::unique_ptr<PilkatorAudioProcessor> checker;

    Fixture()
    {
        const auto base = folder.getChildFile("Ostermyle").getChildFile("Pilkator");
        juce::MemoryBlock preset;
        for (int i = 0; i < 15; ++i)
        {
            const float v = static_cast<float>(i) / 16.0f;
            preset.append(&v, sizeof v);
        }
        for (const auto& path :
             {"Factory Presets/01_Master/01_Default.pilkpreset", "User Presets/Mine.pilkpreset"})
        {
            const auto file = base.getChildFile(path);
            file.getParentDirectory().createDirectory();
            file.replaceWithData(preset.getData(), preset.getSize());
        }
        reader = std::make_unique<PilkatorAudioProcessor>(folder);
        checker = std::make_unique<PilkatorAudioProcessor>(folder);
    }
    ~Fixture()
    {
        reader.reset();
        checker.reset();
        folder.deleteRecursively();
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;
    if (size == 0 || size > 4096)
        return 0;
    const bool fromPreset = (data[0] & 1) != 0;
    fixture.reader->setStateData(size > 1 ? data + 1 : nullptr, static_cast<int>(size - 1), fromPreset);

    for (int i = 0; i < pilkparams::count; ++i)
    {
        const float v = fixture.reader->getParameterAt(i).get();
        if (!(v >= 0.0f && v <= 1.0f))
            finding("a parameter outside 0 to 1");
    }

    juce::MemoryBlock saved;
    fixture.reader->getStateData(saved, false);
    if (saved.getSize() != 60 && saved.getSize() != 68)
        finding("a host block neither 60 nor 68 bytes long");

    fixture.checker->setStateData(saved.getData(), static_cast<int>(saved.getSize()), false);
    juce::MemoryBlock again;
    fixture.checker->getStateData(again, false);
    // The values always come back; the hashes when the block carried them (a 60-byte block
    // leaves the checker's current preset as it was).
    if (again.getSize() < 60 || std::memcmp(again.getData(), saved.getData(), 60) != 0)
        finding("the values do not read back");
    if (saved.getSize() == 68 && again != saved)
        finding("the preset hashes do not read back");
    return 0;
}
