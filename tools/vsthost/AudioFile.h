#pragma once

#include <string>
#include <vector>

namespace vsthost
{
// Planar float audio of one or more channels.
struct Audio
{
    int sampleRate = 44100;
    std::vector<std::vector<float>> channels;

    int numChannels() const { return static_cast<int>(channels.size()); }
    int numFrames() const { return channels.empty() ? 0 : static_cast<int>(channels[0].size()); }
};

// Any sound file libsndfile reads; false with a reason in error otherwise.
bool readAudioFile(const std::string& path, Audio& audio, std::string& error);

// A WAV file of 32-bit float samples, which keeps every sample exactly as rendered.
bool writeWavFile(const std::string& path, const Audio& audio, std::string& error);
} // namespace vsthost
