// The host's state calls select in the store and read it on their own thread while the panel
// saves and deletes on the message thread. Run under ThreadSanitizer (PILK_SANITIZE=thread)
// this shows the store free of data races; in any build it checks that no record or list is
// ever seen half-changed.
#include "PresetStore.h"
#include "PresetTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace presettest;

bool recordIsWhole(const PresetInfo& p)
{
    if (!p.valid)
        return true;
    const juce::File file(p.path);
    return p.name == makeDisplayName(file.getFileName(), p.isUser) && p.index >= 0 &&
           (p.isUser ? p.name.startsWith("P") : p.name == "Default");
}

bool listIsWhole(const std::vector<PresetCategory>& categories)
{
    for (size_t c = 0; c < categories.size(); ++c)
        for (size_t i = 0; i < categories[c].presets.size(); ++i)
        {
            const auto& p = categories[c].presets[i];
            if (!p.valid || p.index != (int)i || p.category != (int)c || !recordIsWhole(p))
                return false;
        }
    return !categories.empty() && categories.back().isUser;
}

TEST(PresetStoreConcurrency, HostSelectionsRunBesidePanelSavesAndDeletes)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Default.pilkpreset");
    for (int k = 0; k < 3; ++k)
        tree.addUser("P" + juce::String(k) + ".pilkpreset");
    PresetStore store(tree.appData);
    const int user = store.getUserCategoryIndex();

    constexpr int panelSteps = 150;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> hostRounds{0};

    std::thread host(
        [&]
        {
            const int userHash = juce::String("User Presets").hashCode();
            int k = 0;
            while (!done.load())
            {
                const auto name = "P" + juce::String(k++ % 5);
                store.selectPresetByHash(userHash, name.hashCode());
                const auto current = store.getCurrentPreset();
                if (!recordIsWhole(current))
                    ++torn;
                if (current.valid)
                {
                    // Either the preset is still there and whole, or it has just gone.
                    const auto data = store.loadPresetData(current.category, current.index);
                    if (data != nullptr && data->getSize() != (size_t)PresetStore::expectedPayloadSize)
                        ++torn;
                }
                if (!listIsWhole(store.getCategories()))
                    ++torn;
                if (k % 7 == 0)
                    store.invalidateCurrentPreset();
                ++hostRounds;
            }
        });

    for (int step = 0; step < panelSteps; ++step)
    {
        const auto body = payload(0.1f * (float)(step % 10));
        juce::MemoryBlock state(body.data(), body.size());
        const auto name = "P" + juce::String(step % 5);
        if (step % 3 == 2)
            store.deleteUserPreset(user, step % 4);
        else
            store.saveUserPreset(state, name, user);
        store.selectNextPreset();
        if (!listIsWhole(store.getCategories()))
            ++torn;
    }
    done.store(true);
    host.join();

    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(hostRounds.load(), 0);
}
} // namespace
