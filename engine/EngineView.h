#pragma once

#include "DisplayHistory.h"
#include "Float4.h"
#include "PilkProcessor.h"

// The side of an engine that the message thread may touch while the audio thread runs it: the
// meter read-out and the three display histories, both made to be shared between the two
// threads (the read-out takes the peaks over without a lock; history entries are read and
// halved while the audio thread writes the next ones). The settings, the processing and the
// rest of the engine's state belong to the audio thread, and the view leads to none of them.
class EngineView
{
public:
    explicit EngineView(PilkProcessor& engine) : engine(&engine) {}

    // The peaks since the last read-out in dB, {input left, input right, output left, output
    // right}, as PilkProcessor::readMeters gives them.
    Float4 readMeters() const { return engine->readMeters(); }

    DisplayHistory& inputHistory() const { return engine->inputHistory; }
    DisplayHistory& compressedHistory() const { return engine->compressedHistory; }
    DisplayHistory& outputHistory() const { return engine->outputHistory; }

private:
    PilkProcessor* engine;
};
