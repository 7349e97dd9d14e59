#include "TestSignal.h"

#include <cmath>

namespace testsignal
{
namespace
{
constexpr double twoPi = 6.283185307179586;
}

Stereo makeMusicLike(int sampleRate, double seconds)
{
    const auto n = static_cast<std::size_t>(seconds * sampleRate);
    Stereo out;
    out.left.assign(n, 0.0f);
    out.right.assign(n, 0.0f);

    Noise noise(0x1234567u);
    const double sr = sampleRate;
    const double beat = 0.5; // 120 beats per minute
    const double bassNotes[4] = {55.0, 55.0, 73.42, 65.41};
    const double padNotes[3] = {220.0, 277.18, 329.63};

    double kickPhase = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / sr;
        const double inBeat = std::fmod(t, beat);
        const long beatIndex = static_cast<long>(t / beat);

        // Kick on every beat: a falling sine with a fast decay.
        const double kickFreq = 45.0 + 90.0 * std::exp(-inBeat * 30.0);
        kickPhase += twoPi * kickFreq / sr;
        const double kick = 0.8 * std::sin(kickPhase) * std::exp(-inBeat * 9.0);

        // Snare on the off-beats: a noise burst.
        const double white = noise.next();
        const double snare = (beatIndex % 2 == 1) ? 0.5 * white * std::exp(-inBeat * 22.0) : 0.0;

        // Hats on eighths, quiet and bright.
        const double inEighth = std::fmod(t, beat * 0.5);
        const double hat = 0.12 * noise.next() * std::exp(-inEighth * 80.0);

        // Bass line, one note per bar of four beats.
        const double bassFreq = bassNotes[(beatIndex / 4) % 4];
        const double bass = 0.3 * std::sin(twoPi * bassFreq * t);

        // Pad whose level swells from about -40 dB to -8 dB over eight seconds.
        const double swell = 0.5 - 0.5 * std::cos(twoPi * t / 8.0);
        const double padLevel = 0.01 + 0.39 * swell * swell;
        double pad = 0.0;
        for (double f : padNotes)
            pad += std::sin(twoPi * f * t + f);
        pad *= padLevel / 3.0;

        out.left[i] = static_cast<float>(kick + 0.9 * snare + 0.7 * hat + bass + 1.1 * pad);
        out.right[i] = static_cast<float>(kick + 1.1 * snare + 1.3 * hat + bass + 0.9 * pad);
    }
    return out;
}
} // namespace testsignal
