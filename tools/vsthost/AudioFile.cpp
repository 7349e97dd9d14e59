/*
 * Converts between sound files on disk and planar float audio in memory through libsndfile, which
 * takes samples interleaved, so both directions go through a temporary interleaved buffer.
 * Failures return false with the path and a reason in error.
 */
#include "AudioFile.h"

#include <sndfile.h>

namespace vsthost
{
bool readAudioFile(const std::string& path, Audio& audio, std::string& error)
{
    // libsndfile wants format zero before opening for reading, hence the zeroed struct.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
    {
        // With no handle to ask, the null argument fetches the library's last open error.
        error = path + ": " + sf_strerror(nullptr);
        return false;
    }

    const auto frames = static_cast<std::size_t>(info.frames);
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> interleaved(frames * channels);
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    if (read != info.frames)
    {
        error = path + ": could not read every sample";
        return false;
    }

    // The caller's audio is first touched here, so a failed read leaves it as it was.
    audio.sampleRate = info.samplerate;
    audio.channels.assign(channels, std::vector<float>(frames));
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < channels; ++c)
            audio.channels[c][i] = interleaved[i * channels + c];
    return true;
}

bool writeWavFile(const std::string& path, const Audio& audio, std::string& error)
{
    SF_INFO info{};
    info.samplerate = audio.sampleRate;
    info.channels = audio.numChannels();
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        error = path + ": " + sf_strerror(nullptr);
        return false;
    }

    // The first channel sets the frame count; the others must be at least as long. In stereo,
    // frame 3 of channel 1 lands at 3 * 2 + 1 = 7.
    const auto frames = static_cast<std::size_t>(audio.numFrames());
    const auto channels = static_cast<std::size_t>(audio.numChannels());
    std::vector<float> interleaved(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < channels; ++c)
            interleaved[i * channels + c] = audio.channels[c][i];

    const sf_count_t written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    // Closing can still fail while finishing the file, so its result counts too.
    const int closed = sf_close(file);
    if (written != static_cast<sf_count_t>(frames) || closed != 0)
    {
        error = path + ": could not write every sample";
        return false;
    }
    return true;
}
} // namespace vsthost
