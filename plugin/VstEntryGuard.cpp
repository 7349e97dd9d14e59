/*
 * Puts a layer between the host and the client's effect by swapping function pointers in AEffect
 * for its own. install saves the client's pointers in a guard and hangs it on effect->user for the
 * static callbacks. dispatcher notes the bypass request, block size and channel counts on their
 * way through; the processing calls use them to hand over a bypass change and to cut blocks longer
 * than the announced size. The guard lives until effClose.
 */
#include "VstEntryGuard.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace
{
// The arrangement arrives as an integer that holds a pointer. Null leaves all available channels
// in use; otherwise the count is held between 0 and available: with 2 available, 6 becomes 2.
int channelCount(VstIntPtr arrangement, int available)
{
    const auto* speakers = reinterpret_cast<const VstSpeakerArrangement*>(arrangement);
    return speakers != nullptr ? std::clamp(static_cast<int>(speakers->numChannels), 0, available)
                               : available;
}
} // namespace

// Reads the client's pointers before install overwrites them; afterwards they would be the guard's
// own, and each call would end up calling itself. The counts stay within maxChannels, the size of
// the pointer arrays in processInPieces.
VstEntryGuard::VstEntryGuard(const AEffect& effect)
    : innerDispatcher(effect.dispatcher), innerSetParameter(effect.setParameter),
      innerProcessReplacing(effect.processReplacing),
      innerProcessDoubleReplacing(effect.processDoubleReplacing),
      inputChannels(std::clamp(static_cast<int>(effect.numInputs), 0, maxChannels)),
      outputChannels(std::clamp(static_cast<int>(effect.numOutputs), 0, maxChannels))
{
}

void VstEntryGuard::install(AEffect* effect)
{
    if (effect == nullptr)
        return;
    // When memory runs out, the effect keeps the client's own pointers and runs without the layer.
    auto* guard = new (std::nothrow) VstEntryGuard(*effect);
    if (guard == nullptr)
        return;

    effect->user = guard;
    effect->dispatcher = &VstEntryGuard::dispatcher;
    effect->setParameter = &VstEntryGuard::setParameter;
    // A processing function the client does not have stays null, so the host still sees that it is
    // missing.
    if (effect->processReplacing != nullptr)
        effect->processReplacing = &VstEntryGuard::processReplacing;
    if (effect->processDoubleReplacing != nullptr)
        effect->processDoubleReplacing = &VstEntryGuard::processDoubleReplacing;
}

VstIntPtr VstEntryGuard::dispatcher(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr,
                                    float opt)
{
    VstEntryGuard& guard = of(effect);
    switch (opcode)
    {
    case effSetBypass:
        // Taken over by the next block, on the audio side. The client answers 1 as well: it
        // runs its delay-only path while bypassed.
        guard.bypassRequested.store(value != 0, std::memory_order_release);
        return 1;

    // The upper bound keeps the cast to int from changing the value, the lower one keeps the loop
    // in processInPieces moving. The client is told the same size that blocks are cut to.
    case effSetBlockSize:
    {
        // A size below one sample would leave the client no room for any block.
        const int size = static_cast<int>(std::clamp<VstIntPtr>(value, 1, INT_MAX));
        guard.blockSize.store(size, std::memory_order_relaxed);
        return guard.innerDispatcher(effect, opcode, index, size, ptr, opt);
    }

    case effSetSpeakerArrangement:
    {
        const VstIntPtr accepted = guard.innerDispatcher(effect, opcode, index, value, ptr, opt);
        // A refused arrangement leaves the counts as they were. value carries the inputs, ptr the
        // outputs.
        if (accepted != 0)
        {
            guard.inputChannels.store(channelCount(value, std::min(effect->numInputs, maxChannels)),
                                      std::memory_order_relaxed);
            guard.outputChannels.store(
                channelCount(reinterpret_cast<VstIntPtr>(ptr), std::min(effect->numOutputs, maxChannels)),
                std::memory_order_relaxed);
        }
        return accepted;
    }

    case effClose:
    {
        // The client frees the effect itself on close; the layer goes after it.
        const VstIntPtr result = guard.innerDispatcher(effect, opcode, index, value, ptr, opt);
        // From here on neither guard nor effect may be touched, which is why the result was stored
        // first.
        delete &guard;
        return result;
    }

    default:
        return guard.innerDispatcher(effect, opcode, index, value, ptr, opt);
    }
}

void VstEntryGuard::setParameter(AEffect* effect, int index, float value)
{
    // A NaN is no value: the parameter keeps the one it has.
    if (std::isnan(value))
        return;
    of(effect).innerSetParameter(effect, index, value);
}

void VstEntryGuard::processReplacing(AEffect* effect, float** inputs, float** outputs, int numSamples)
{
    VstEntryGuard& guard = of(effect);
    guard.processInPieces(effect, inputs, outputs, numSamples, guard.innerProcessReplacing);
}

void VstEntryGuard::processDoubleReplacing(AEffect* effect, double** inputs, double** outputs, int numSamples)
{
    VstEntryGuard& guard = of(effect);
    guard.processInPieces(effect, inputs, outputs, numSamples, guard.innerProcessDoubleReplacing);
}

template <typename Sample, typename Process>
void VstEntryGuard::processInPieces(AEffect* effect, Sample** inputs, Sample** outputs, int numSamples,
                                    Process process)
{
    // Done once per host block, ahead of the first piece, so all its pieces run in the same bypass
    // state.
    handOverBypass(effect);

    const int piece = blockSize.load(std::memory_order_relaxed);
    if (numSamples <= piece || inputs == nullptr || outputs == nullptr)
    {
        process(effect, inputs, outputs, numSamples);
        return;
    }

    // Each piece sees the same channels moved on by its start; a missing buffer stays missing
    // and a shared one stays shared.
    const int numInputs = inputChannels.load(std::memory_order_relaxed);
    const int numOutputs = outputChannels.load(std::memory_order_relaxed);
    Sample* pieceInputs[maxChannels] = {};
    Sample* pieceOutputs[maxChannels] = {};
    for (int start = 0, length = 0; start < numSamples; start += length)
    {
        // The last piece takes what is left: 1000 samples with a piece of 512 give 512 from 0 and
        // 488 from 512.
        length = std::min(piece, numSamples - start);
        for (int c = 0; c < numInputs; ++c)
            pieceInputs[c] = inputs[c] != nullptr ? inputs[c] + start : nullptr;
        for (int c = 0; c < numOutputs; ++c)
            pieceOutputs[c] = outputs[c] != nullptr ? outputs[c] + start : nullptr;
        process(effect, pieceInputs, pieceOutputs, length);
    }
}

void VstEntryGuard::handOverBypass(AEffect* effect)
{
    // Pairs with the release store in dispatcher. Only a difference is passed on, so a bypass
    // switched on and off again between two blocks never reaches the client.
    const bool requested = bypassRequested.load(std::memory_order_acquire);
    if (requested == bypassHandedOver)
        return;
    innerDispatcher(effect, effSetBypass, 0, requested ? 1 : 0, nullptr, 0.0f);
    bypassHandedOver = requested;
}
