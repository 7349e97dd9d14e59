// A plug-in whose construction runs out of memory must fail to load, not take the host down:
// the host gets no effect and no exception, and the next instance loads as usual.
#include "PilkProcessor.h"
#include "PluginUnderTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// While armed, the first allocation of an engine's size fails. Only the plug-in's processor
// allocates one (the host never does), so the failure strikes inside its constructor.
std::atomic<bool> failEngineAllocation{false};
std::atomic<int> failures{0};
} // namespace

// The replacement pairs malloc with free itself; GCC cannot see that across the replaced
// operators and warns about every one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// The executable's operator new takes the place of the C++ library's for every shared object
// in the process, the plug-in's included.
void* operator new(std::size_t size)
{
    if (size == sizeof(PilkProcessor) && failEngineAllocation.exchange(false))
    {
        failures.fetch_add(1);
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The nothrow form too, or it would stay the runtime's while its delete is ours: a sanitizer's
// runtime keeps its own operator new, and reports its blocks freed here as mismatched.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size != 0 ? size : 1);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
TEST(VstPluginConstruction, AllocationFailureLeavesTheHostWithNoEffect)
{
    std::string error;
    std::unique_ptr<vsthost::Plugin> plugin;
    failEngineAllocation = true;
    EXPECT_NO_THROW(plugin = vsthost::Plugin::load(PILK_PLUGIN_PATH, error));
    failEngineAllocation = false;
    ASSERT_EQ(failures.load(), 1) << "the engine's allocation was not reached";
    EXPECT_EQ(plugin, nullptr);

    // Nothing is left half-built: a new instance loads and processes.
    auto next = vsttest::startPlugin(44100.0f, 64);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->latency(), 444);
    vsttest::processAll(*next, vsttest::Stereo(256), 64);
}
} // namespace
