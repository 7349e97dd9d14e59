#pragma once

#include <cstdint>
#include <vector>

namespace testsignal
{
struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;
};

// A deterministic stand-in for a mix: kick and snare bursts, hats, a bass line and a chord
// pad whose level moves between quiet and loud, so that a compressor sees attacks, releases,
// low end for the sidechain filter and stretches both under and over its threshold. The
// same rate and length always give the same samples.
Stereo makeMusicLike(int sampleRate, double seconds);

// Small, portable pseudo-random source (xorshift), identical on every platform.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : state(seed != 0 ? seed : 1u) {}

    // Uniform in [-1, 1).
    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<double>(state) / 2147483648.0 - 1.0);
    }

private:
    std::uint32_t state;
};
} // namespace testsignal
