// The state block and the preset store: the factory default at construction, and the two
// hashes that name the current preset in the host's chunk. Every processor here works on a
// throw-away preset tree.
#include "PilkatorAudioProcessor.h"
#include "PresetTree.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using presettest::PresetTree;

// Fifteen values unlike the defaults, each exact in single precision; first tells sets apart.
std::vector<float> presetValues(float first)
{
    // The first value stands apart because the tests vary just that one; the other fourteen run
    // from 1/64 = 0.015625 to 14/64 = 0.21875. Dividing by a power of two involves no rounding, so
    // whole vectors can be compared with == after a trip through the bytes.
    std::vector<float> v{first};
    for (int i = 1; i < 15; ++i)
        v.push_back(static_cast<float>(i) / 64.0f);
    return v;
}

// Written out here instead of being read from the processor, so a default changed in the plug-in
// shows up as a failing test. The order is the parameter order, the same one the block uses.
std::vector<float> defaults()
{
    return {0.35f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f};
}

// Puts the preset file header in front of a payload. The size argument counts sixteen bytes more
// than the payload: 76 for the full 60-byte block, 48 for one cut to 32. It follows the payload
// given, so a shortened block still gets a header that agrees with it.
presettest::Bytes headed(const std::vector<unsigned char>& payload)
{
    return presettest::withHeader(payload, presettest::productWord,
                                  static_cast<std::uint32_t>(16 + payload.size()));
}

presettest::Bytes presetFileOf(const std::vector<float>& values)
{
    return headed(plugintest::blockOf(values));
}

// The text hash the chunk stores: h := 31 h + code point, modulo 2^32.
std::uint32_t hashOf(const std::u32string& text)
{
    // Unsigned arithmetic makes the wrap-around well defined, where a signed sum would overflow on
    // longer names. For "abc": 97, then 31 * 97 + 98 = 3105, then 31 * 3105 + 99 = 96354. Empty
    // text stays at 0.
    std::uint32_t h = 0;
    for (char32_t c : text)
        h = 31u * h + static_cast<std::uint32_t>(c);
    return h;
}

// The block must hold at least eight bytes, or the start pointer would lie before the data. The
// tests therefore assert the chunk size before they call this.
std::vector<unsigned char> lastEight(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const unsigned char*>(block.getData());
    return {data + block.getSize() - 8, data + block.getSize()};
}

// The order of the arguments is the order in the chunk: the category's hash first, the preset's
// second.
std::vector<unsigned char> littleEndian(std::uint32_t a, std::uint32_t b)
{
    std::vector<unsigned char> bytes;
    plugintest::appendInt32(bytes, a);
    plugintest::appendInt32(bytes, b);
    return bytes;
}

// A processor working on the given tree. The factory default is loaded while the processor is
// constructed, so a test has to put its preset files into the tree before it creates one of these.
struct ProcessorOn
{
    explicit ProcessorOn(const PresetTree& tree) : processor(tree.appData) {}

    PilkatorAudioProcessor processor;

    std::vector<float> values()
    {
        std::vector<float> v;
        for (int i = 0; i < 15; ++i)
            v.push_back(processor.getParameterAt(i).get());
        return v;
    }
    // Needs at least fifteen values. It changes parameters without going through the preset store,
    // which is how a test imitates edits made after a preset was loaded.
    void setAll(const std::vector<float>& v)
    {
        for (int i = 0; i < 15; ++i)
            processor.getParameterAt(i).setValueNotifyingHost(v[static_cast<std::size_t>(i)]);
    }
    // The length of the result tells whether a preset was named: 60 bytes are the fifteen floats
    // alone, 68 are the floats plus two 4-byte hashes.
    juce::MemoryBlock hostChunk()
    {
        juce::MemoryBlock block;
        processor.getStateInformation(block);
        return block;
    }
    void restore(const juce::MemoryBlock& block)
    {
        processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    }
    // Takes hand-built bytes, so that a test can pass chunks the processor would not write itself,
    // such as one with half a hash at its end.
    void restore(const std::vector<unsigned char>& bytes)
    {
        processor.setStateInformation(bytes.data(), static_cast<int>(bytes.size()));
    }
    PresetInfo current() { return processor.getPresetStore().getCurrentPreset(); }
};

// Pins hashOf to known numbers and to the framework's own hash, because the other tests build
// their expected chunks with it.
TEST(TextHash, IsTheFrameworksStringHashOverCodePoints)
{
    EXPECT_EQ(hashOf(U"abc"), 96354u);
    EXPECT_EQ(hashOf(U"Master"), 2297566850u);
    // The hash of "Master" is above 2^31, so hashCode returns it as a negative int; the cast
    // compares the same 32 bits as an unsigned number.
    EXPECT_EQ(static_cast<std::uint32_t>(juce::String("Master").hashCode()), 2297566850u);
    // The accented letter is two bytes in UTF-8 but one code point, 0xe9. A hash taken over the
    // bytes would give another result here, while plain ASCII names could not show the difference.
    EXPECT_EQ(static_cast<std::uint32_t>(juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9")).hashCode()),
              hashOf(U"Caf\u00e9"));
    EXPECT_EQ(juce::String().hashCode(), 0);
}

// The tree holds two decoys: another preset that comes first in Master, and a Default in another
// category. The three files differ in their first value, so the 0.75 tells which one was loaded.
TEST(FactoryDefault, StartsFromTheInstalledDefaultOfMaster)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Bright.pilkpreset", presetFileOf(presetValues(0.125f)));
    tree.addFactory("01_Master", "02_Default.pilkpreset", presetFileOf(presetValues(0.75f)));
    tree.addFactory("02_Drums", "01_Default.pilkpreset", presetFileOf(presetValues(0.25f)));

    ProcessorOn p(tree);
    EXPECT_EQ(p.values(), presetValues(0.75f));
    const PresetInfo current = p.current();
    EXPECT_TRUE(current.valid);
    EXPECT_EQ(current.name, "Default");
    EXPECT_EQ(current.category, 0);
    // Indices count from 0 within the category, so the second file of Master has index 1. The
    // number prefix and the extension are not part of the name.
    EXPECT_EQ(current.index, 1);
    // No latency until the host prepares the plug-in.
    EXPECT_EQ(p.processor.getLatencySamples(), 0);

    const auto chunk = p.hostChunk();
    ASSERT_EQ(chunk.getSize(), 68u);
    EXPECT_EQ(lastEight(chunk), littleEndian(hashOf(U"Master"), hashOf(U"Default")));
    // The hash of "Master" is 0x88f21682, so its lowest byte 0x82 comes first and 0x88 fourth.
    // These fixed bytes check the byte order without relying on littleEndian.
    EXPECT_EQ(lastEight(chunk)[0], 0x82);
    EXPECT_EQ(lastEight(chunk)[3], 0x88);
}

TEST(FactoryDefault, KeepsTheParameterDefaultsWithoutOne)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the tree to fill
        // is handed in.
        void (*build)(PresetTree&);
    };
    const Case cases[] = {
        {"no preset folders", [](PresetTree&) {}},
        {"Default in another category", [](PresetTree& t)
         { t.addFactory("01_Drums", "01_Default.pilkpreset", presetFileOf(presetValues(0.75f))); }},
        {"a name differing in case", [](PresetTree& t)
         { t.addFactory("01_Master", "01_default.pilkpreset", presetFileOf(presetValues(0.75f))); }},
        {"a damaged Default",
         [](PresetTree& t)
         {
             // This file is wrong in two ways: it has no header, and at 59 bytes its last float is
             // incomplete.
             auto bytes = plugintest::blockOf(presetValues(0.75f));
             bytes.pop_back();
             t.addFactory("01_Master", "01_Default.pilkpreset", bytes);
         }},
        {"a user preset named Default",
         [](PresetTree& t) { t.addUser("Default.pilkpreset", presetFileOf(presetValues(0.75f))); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new tree for each case keeps one case's files from supplying the next with a Default.
        // It has to be filled before the processor is constructed.
        PresetTree tree;
        c.build(tree);
        ProcessorOn p(tree);
        EXPECT_EQ(p.values(), defaults());
        EXPECT_FALSE(p.current().valid);
        // With no valid current preset there is nothing to name, so the chunk ends after the
        // fifteen floats.
        EXPECT_EQ(p.hostChunk().getSize(), 60u);
    }
}

// The first Master category has presets but no Default, so the search must go on past it to the
// second one.
TEST(FactoryDefault, SearchesEveryCategoryNamedMaster)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Loud.pilkpreset", presetFileOf(presetValues(0.125f)));
    tree.addFactory("02_Master", "01_Default.pilkpreset", presetFileOf(presetValues(0.75f)));
    ProcessorOn p(tree);
    EXPECT_EQ(p.values(), presetValues(0.75f));
    EXPECT_EQ(p.current().category, 1);
}

TEST(FactoryDefault, IsReadAsAPresetSoAShortOneBackFillsNothing)
{
    PresetTree tree;
    auto bytes = plugintest::blockOf(presetValues(0.75f));
    // Cuts the block to eight whole floats, 8 * 4 = 32 bytes. The header is added afterwards, so
    // it describes the shortened payload.
    bytes.resize(32);
    tree.addFactory("01_Master", "01_Default.pilkpreset", headed(bytes));
    ProcessorOn p(tree);

    auto expected = defaults();
    const auto carried = presetValues(0.75f);
    // The file supplies values 0 to 7; values 8 to 14 stay at the defaults the parameters start
    // with.
    std::copy(carried.begin(), carried.begin() + 8, expected.begin());
    EXPECT_EQ(p.values(), expected);
    // A file with fewer than fifteen values still counts as loaded and becomes the current preset.
    EXPECT_TRUE(p.current().valid);
}

TEST(HostChunk, RestoringSelectsThePresetItNamesAgain)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Default.pilkpreset", presetFileOf(presetValues(0.75f)));
    tree.addFactory("02_Vocals", "01_Lead.pilkpreset", presetFileOf(presetValues(0.125f)));
    tree.addFactory("02_Vocals", juce::String(juce::CharPointer_UTF8("02_Caf\xc3\xa9 Voice.pilkpreset")),
                    presetFileOf(presetValues(0.25f)));

    ProcessorOn source(tree);
    ASSERT_TRUE(source.processor.getPresetStore().selectPreset(1, 1));
    source.setAll(presetValues(0.5f)); // edited after loading: the values travel, not the file's
    const auto chunk = source.hostChunk();
    ASSERT_EQ(chunk.getSize(), 68u);
    // The name with the accented letter must be hashed by code point on writing as well, or the
    // restore below would look for another hash.
    EXPECT_EQ(lastEight(chunk), littleEndian(hashOf(U"Vocals"), hashOf(U"Caf\u00e9 Voice")));

    ProcessorOn target(tree);
    // The target has to start on a different preset. Otherwise the checks below would pass even if
    // the chunk's hashes were ignored.
    ASSERT_EQ(target.current().name, "Default");
    target.restore(chunk);
    // The edited 0.5 comes from the chunk, although the selected preset's file stores 0.25:
    // selecting the preset again must not load its file over the restored values.
    EXPECT_EQ(target.values(), presetValues(0.5f));
    const PresetInfo current = target.current();
    EXPECT_TRUE(current.valid);
    EXPECT_EQ(current.category, 1);
    EXPECT_EQ(current.index, 1);

    // Saving again must give the same bytes, so a project can be opened and saved repeatedly
    // without drifting.
    juce::MemoryBlock again = target.hostChunk();
    EXPECT_EQ(again, chunk);
}

// "Take 1a" and "Take 2B" share their hash (31 * '1' + 'a' == 31 * '2' + 'B'): the chunk's
// hashes alone cannot say which one the project was saved with, and a wrong guess would let
// the next Save overwrite a preset that was never loaded. The stored values decide.
TEST(HostChunk, PresetsSharingTheHashesAreToldApartByTheirValues)
{
    // The cases below mean something only while the two names really collide: 31 * 49 + 97 and 31
    // * 50 + 66 are both 1616, and the text before them is the same.
    ASSERT_EQ(juce::String("Take 1a").hashCode(), juce::String("Take 2B").hashCode());
    struct Case
    {
        const char* what;
        float take1a, take2B; // the first value each preset file stores
        float restored;       // the chunk's first value
        const char* current;  // the preset then current; none: not valid, the name as before
    };
    const Case cases[] = {
        {"the values of the second", 0.25f, 0.5f, 0.5f, "Take 2B"},
        {"the values of the first", 0.25f, 0.5f, 0.25f, "Take 1a"},
        {"the values of neither", 0.25f, 0.5f, 0.75f, nullptr},
        {"two presets storing the same values", 0.5f, 0.5f, 0.5f, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetTree tree;
        // Makes "Default" the current preset at the start, so the undecided cases can show that
        // its name stays while it stops being valid.
        tree.addFactory("01_Master", "01_Default.pilkpreset", presetFileOf(presetValues(0.75f)));
        tree.addUser("Take 1a.pilkpreset", presetFileOf(presetValues(c.take1a)));
        tree.addUser("Take 2B.pilkpreset", presetFileOf(presetValues(c.take2B)));

        ProcessorOn p(tree);
        auto bytes = plugintest::blockOf(presetValues(c.restored));
        // User presets are named through the category text "User Presets". Because of the
        // collision these eight bytes fit both files, so the same tail serves all four cases.
        const auto hashes = littleEndian(hashOf(U"User Presets"), hashOf(U"Take 2B"));
        bytes.insert(bytes.end(), hashes.begin(), hashes.end());
        p.restore(bytes);

        EXPECT_EQ(p.values(), presetValues(c.restored));
        const PresetInfo current = p.current();
        EXPECT_EQ(current.valid, c.current != nullptr);
        EXPECT_EQ(current.name, c.current != nullptr ? c.current : "Default");
        // An undecided restore also leaves the hashes out of the next chunk, so the guess is not
        // passed on to a later session.
        EXPECT_EQ(p.hostChunk().getSize(), c.current != nullptr ? 68u : 60u);
    }

    // A name no other preset shares is the one, whatever was changed after it was loaded.
    PresetTree tree;
    // Only "Take 1a" is installed, while the chunk was written for "Take 2B". The hash fits a
    // single preset, so that one is taken although its stored 0.25 differs from the restored 0.5.
    tree.addUser("Take 1a.pilkpreset", presetFileOf(presetValues(0.25f)));
    ProcessorOn p(tree);
    auto bytes = plugintest::blockOf(presetValues(0.5f));
    const auto hashes = littleEndian(hashOf(U"User Presets"), hashOf(U"Take 2B"));
    bytes.insert(bytes.end(), hashes.begin(), hashes.end());
    p.restore(bytes);
    EXPECT_TRUE(p.current().valid);
    EXPECT_EQ(p.current().name, "Take 1a");
}

TEST(HostChunk, HashesNamingNothingInstalledMarkTheCurrentPresetNotValid)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Default.pilkpreset", presetFileOf(presetValues(0.75f)));
    struct Case
    {
        const char* what;
        std::vector<unsigned char> tail;
    };
    // The first two tails are complete but each has one hash that matches nothing. The last two
    // are too short to hold both hashes; even a single byte after the floats makes the current
    // preset not valid, whereas a chunk that ends at 60 bytes leaves it alone.
    const Case cases[] = {
        {"unknown preset", littleEndian(hashOf(U"Master"), hashOf(U"Gone"))},
        {"unknown category", littleEndian(hashOf(U"Gone"), hashOf(U"Default"))},
        {"category hash alone", {0x82, 0x16, 0xf2, 0x88}},
        {"one byte", {0x82}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The tree can be shared between the cases because nothing here writes to it; the new
        // processor starts on a valid "Default" again.
        ProcessorOn p(tree);
        auto bytes = plugintest::blockOf(presetValues(0.5f));
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        p.restore(bytes);
        EXPECT_EQ(p.values(), presetValues(0.5f));
        const PresetInfo current = p.current();
        EXPECT_FALSE(current.valid);
        EXPECT_EQ(current.name, "Default") << "the name stays";
        EXPECT_EQ(p.hostChunk().getSize(), 60u);
    }
}

TEST(HostChunk, BytesAfterTheTwoHashesAreIgnored)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Default.pilkpreset", presetFileOf(presetValues(0.75f)));
    tree.addFactory("01_Master", "02_Wide.pilkpreset", presetFileOf(presetValues(0.125f)));
    ProcessorOn p(tree);
    auto bytes = plugintest::blockOf(presetValues(0.5f));
    const auto hashes = littleEndian(hashOf(U"Master"), hashOf(U"Wide"));
    bytes.insert(bytes.end(), hashes.begin(), hashes.end());
    // Makes the chunk 69 bytes long. The hashes are read from their fixed place at bytes 60 to 67,
    // not counted back from the end, which the extra byte would shift.
    bytes.push_back(0xff);
    p.restore(bytes);
    EXPECT_TRUE(p.current().valid);
    EXPECT_EQ(p.current().name, "Wide");
}

TEST(HostChunk, BlocksWithoutHashesLeaveTheCurrentPresetAlone)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Default.pilkpreset", presetFileOf(presetValues(0.75f)));
    for (std::size_t size : {60u, 32u, 0u})
    {
        SCOPED_TRACE(size);
        ProcessorOn p(tree);
        auto bytes = plugintest::blockOf(presetValues(0.5f));
        // Every size here is at most 60, so the block is cut or kept and no tail can appear. Even
        // the empty chunk leaves the current preset valid.
        bytes.resize(size);
        p.restore(bytes);
        EXPECT_TRUE(p.current().valid);
        EXPECT_EQ(p.current().name, "Default");
    }
}

TEST(PresetState, PresetTrafficNeverCarriesOrEvaluatesHashes)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Default.pilkpreset", presetFileOf(presetValues(0.75f)));
    tree.addFactory("01_Master", "02_Wide.pilkpreset", presetFileOf(presetValues(0.125f)));
    ProcessorOn p(tree);
    // A valid current preset is what would make the host form 68 bytes long. Without one, both
    // forms would be 60 bytes and the size check below would prove nothing.
    ASSERT_TRUE(p.current().valid);

    // The preset manager's block is always the bare fifteen values, appended after the rest.
    juce::MemoryBlock forPreset("ab", 2);
    p.processor.getStateData(forPreset, true);
    // The two bytes already in the block plus the sixty of the floats; with hashes it would be 70.
    ASSERT_EQ(forPreset.getSize(), 62u);
    EXPECT_EQ(std::memcmp(static_cast<const char*>(forPreset.getData()) + 2,
                          plugintest::blockOf(presetValues(0.75f)).data(), 60),
              0);

    // A 68-byte payload naming another preset is fifteen values and nothing more.
    auto bytes = plugintest::blockOf(presetValues(0.5f));
    const auto hashes = littleEndian(hashOf(U"Master"), hashOf(U"Wide"));
    bytes.insert(bytes.end(), hashes.begin(), hashes.end());
    // The same bytes given to setStateInformation would select "Wide". The preset flag alone makes
    // the tail count for nothing.
    p.processor.setStateData(bytes.data(), static_cast<int>(bytes.size()), true);
    EXPECT_EQ(p.values(), presetValues(0.5f));
    EXPECT_EQ(p.current().name, "Default");
    EXPECT_TRUE(p.current().valid);
}

TEST(HostChunk, AppendsTheLongFormAfterWhatTheBlockHolds)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Default.pilkpreset", presetFileOf(presetValues(0.75f)));
    ProcessorOn p(tree);
    juce::MemoryBlock block("xyz", 3);
    p.processor.getStateData(block, false);
    // Three bytes already there, sixty of floats and eight of hashes.
    ASSERT_EQ(block.getSize(), 71u);
    EXPECT_EQ(std::memcmp(block.getData(), "xyz", 3), 0);
    EXPECT_EQ(lastEight(block), littleEndian(hashOf(U"Master"), hashOf(U"Default")));
}
} // namespace
