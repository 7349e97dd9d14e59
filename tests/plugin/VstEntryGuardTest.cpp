// The layer between the host and the framework's VST 2.4 client, driven against a stand-in for
// the client that behaves as the framework's does where it matters: a plain bypass flag read by
// its process callback, and buffers of twice the declared block size.
#include "VstEntryGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{
// One call of the client's process callback: the pointers exactly as they arrived, and the bypass
// flag as it stood at that moment.
struct Piece
{
    int numSamples;
    float* inputs[2];
    float* outputs[2];
    bool bypassed;
};

// The callbacks are static and find their instance through effect.object. That pointer is set once
// to this, so an instance must stay where it was constructed; a copy's callbacks would act on the
// original.
class StandInClient
{
public:
    StandInClient()
    {
        effect.magic = kEffectMagic;
        effect.object = this;
        effect.numInputs = 2;
        effect.numOutputs = 2;
        effect.numParams = 2;
        effect.dispatcher = &StandInClient::dispatcher;
        effect.setParameter = &StandInClient::setParameter;
        effect.getParameter = &StandInClient::getParameter;
        effect.processReplacing = &StandInClient::process;
        effect.processDoubleReplacing = &StandInClient::processDouble;
    }

    // The braces clear every field, so effect.user starts as null and a later value there must
    // come from the layer.
    AEffect effect{};
    // As the framework's client keeps them: plain variables, the bypass flag read by process.
    bool bypassed = false;
    int blockSize = 1024;
    float parameters[2] = {0.25f, 0.75f};
    std::vector<Piece> pieces;
    std::vector<int> doublePieces;
    std::vector<int> opcodes;
    bool closed = false;

private:
    static StandInClient& of(AEffect* e) { return *static_cast<StandInClient*>(e->object); }

    // Notes each opcode before looking at it, including those it does not handle. The tests read
    // this list to see what the layer let through and what it kept back.
    static VstIntPtr dispatcher(AEffect* e, int opcode, int, VstIntPtr value, void* ptr, float)
    {
        auto& client = of(e);
        client.opcodes.push_back(opcode);
        switch (opcode)
        {
        case effSetBypass:
            client.bypassed = value != 0;
            return 1;
        case effSetBlockSize:
            client.blockSize = static_cast<int>(value);
            return 0;
        case effSetSpeakerArrangement:
        {
            // The input arrangement arrives as an integer in value and the output arrangement as a
            // pointer. It accepts one or two channels, with the same count on both sides.
            const auto* in = reinterpret_cast<const VstSpeakerArrangement*>(value);
            const auto* out = static_cast<const VstSpeakerArrangement*>(ptr);
            return in != nullptr && out != nullptr && in->numChannels == out->numChannels &&
                           (in->numChannels == 1 || in->numChannels == 2)
                       ? 1
                       : 0;
        }
        case effClose:
            // Only sets a flag and frees nothing, so a test can still look at the client after
            // closing it.
            client.closed = true;
            return 1;
        default:
            return 0;
        }
    }
    static void setParameter(AEffect* e, int index, float value) { of(e).parameters[index] = value; }
    static float getParameter(AEffect* e, int index) { return of(e).parameters[index]; }

    static void process(AEffect* e, float** inputs, float** outputs, int n)
    {
        // Records the call without touching any samples, so buffers may be null. It does read two
        // pointers from both arrays, so the layer must pass arrays of two even when the host's
        // hold one.
        auto& client = of(e);
        // The framework's client would write past its buffers here.
        EXPECT_LE(n, 2 * client.blockSize);
        client.pieces.push_back({n, {inputs[0], inputs[1]}, {outputs[0], outputs[1]}, client.bypassed});
    }
    static void processDouble(AEffect* e, double**, double**, int n) { of(e).doublePieces.push_back(n); }
};

// A host's side of one effect: the stand-in with the layer put around it.
struct Guarded
{
    // Construction order matters: the client fills the effect's callbacks first, then the layer is
    // installed over them. From then on, calls made through the effect reach the layer before the
    // client.
    StandInClient client;
    AEffect& effect = client.effect;

    Guarded() { VstEntryGuard::install(&effect); }
    // The layer frees itself on effClose, so closing has to happen once: here, unless the test has
    // already done it.
    ~Guarded()
    {
        if (!client.closed)
            dispatch(effClose);
    }

    VstIntPtr dispatch(int opcode, VstIntPtr value = 0, void* ptr = nullptr)
    {
        return effect.dispatcher(&effect, opcode, 0, value, ptr, 0.0f);
    }
    void process(float** in, float** out, int n) { effect.processReplacing(&effect, in, out, n); }
};

// The client could take twice the declared size, but the layer does not use that margin: 65
// samples after a declared 64 already go on as 64 and 1.
TEST(VstEntryGuard, HandsOnBlocksLargerThanTheDeclaredSizeInPiecesOfThatSize)
{
    struct Case
    {
        VstIntPtr declared; // what the host announces
        int told;           // what the client hears
        int block;
        std::vector<int> pieces;
    };
    // A block of 200 becomes three pieces of 64 and one of 8. A declared size of 0 or -5 is raised
    // to 1 before the client hears it, since splitting into pieces of no length would not advance.
    const Case cases[] = {
        {64, 64, 64, {64}},
        {64, 64, 10, {10}},
        {64, 64, 65, {64, 1}},
        {64, 64, 129, {64, 64, 1}},
        {64, 64, 200, {64, 64, 64, 8}},
        {1, 1, 3, {1, 1, 1}},
        {0, 1, 2, {1, 1}},
        {-5, 1, 2, {1, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "declared " << c.declared << ", block " << c.block);
        Guarded guarded;
        guarded.dispatch(effSetBlockSize, c.declared);
        EXPECT_EQ(guarded.client.blockSize, c.told);

        // Input and output are the same buffers, as for a host that processes in place.
        std::vector<float> left(static_cast<std::size_t>(c.block)), right(left.size());
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {left.data(), right.data()};
        guarded.process(in, out, c.block);

        std::vector<int> lengths;
        // Counts the samples handed on so far. Each piece must begin exactly where the one before
        // it ended, so none is skipped or processed twice.
        int start = 0;
        for (const auto& piece : guarded.client.pieces)
        {
            lengths.push_back(piece.numSamples);
            EXPECT_EQ(piece.inputs[0], left.data() + start);
            EXPECT_EQ(piece.inputs[1], right.data() + start);
            EXPECT_EQ(piece.outputs[0], left.data() + start);
            EXPECT_EQ(piece.outputs[1], right.data() + start);
            start += piece.numSamples;
        }
        EXPECT_EQ(lengths, c.pieces);
    }
}

TEST(VstEntryGuard, KeepsSharedAndMissingBuffersAsTheHostGaveThem)
{
    Guarded guarded;
    guarded.dispatch(effSetBlockSize, 100);
    std::vector<float> input(250), shared(250);
    for (int variant = 0; variant < 2; ++variant)
    {
        guarded.client.pieces.clear();
        float* in[2] = {input.data(), input.data()};
        // The first pass gives both outputs one buffer, the second leaves the second output out.
        float* out[2] = {shared.data(), variant == 0 ? shared.data() : nullptr};
        guarded.process(in, out, 250);
        // 250 samples in pieces of 100 make 100, 100 and 50. The assertion also protects the
        // indexing below.
        ASSERT_EQ(guarded.client.pieces.size(), 3u);
        for (int p = 0; p < 3; ++p)
        {
            const auto& piece = guarded.client.pieces[static_cast<std::size_t>(p)];
            EXPECT_EQ(piece.inputs[0], input.data() + 100 * p);
            EXPECT_EQ(piece.inputs[1], input.data() + 100 * p);
            EXPECT_EQ(piece.outputs[0], shared.data() + 100 * p);
            // A missing buffer must stay null in every piece. Moving it on by 100 would turn it
            // into a pointer that looks usable.
            EXPECT_EQ(piece.outputs[1], variant == 0 ? shared.data() + 100 * p : nullptr);
        }
    }
}

// Under a mono arrangement the client reads one channel of each side, and so does the layer: a
// host may pass arrays of one pointer then.
TEST(VstEntryGuard, MovesOnOnlyTheChannelsOfTheAcceptedArrangement)
{
    Guarded guarded;
    guarded.dispatch(effSetBlockSize, 16);
    // Follows the field order of the arrangement that the client reads through its cast: type,
    // channel count, then the speakers.
    struct
    {
        int type = kSpeakerArrMono;
        int numChannels = 1;
        VstSpeakerProperties speakers[8] = {};
    } mono, refused;
    refused.numChannels = 3;
    EXPECT_EQ(guarded.dispatch(effSetSpeakerArrangement, reinterpret_cast<VstIntPtr>(&mono), &mono), 1);
    // The client refuses three channels, so the mono arrangement accepted before must stay in
    // force. The layer has to go by the client's answer, not by the request.
    EXPECT_EQ(guarded.dispatch(effSetSpeakerArrangement, reinterpret_cast<VstIntPtr>(&refused), &refused), 0);

    std::vector<float> buffer(40);
    // These arrays really hold one pointer, so a layer that still worked with two channels would
    // read past their end.
    float* in[1] = {buffer.data()};
    float* out[1] = {buffer.data()};
    guarded.process(in, out, 40);
    ASSERT_EQ(guarded.client.pieces.size(), 3u);
    for (const auto& piece : guarded.client.pieces)
    {
        EXPECT_EQ(piece.inputs[1], nullptr);
        EXPECT_EQ(piece.outputs[1], nullptr);
    }
    // 40 samples in pieces of 16 give 16, 16 and 8, so the third piece starts at sample 32.
    EXPECT_EQ(guarded.client.pieces[2].inputs[0], buffer.data() + 32);
}

TEST(VstEntryGuard, SplitsDoublePrecisionBlocksAlike)
{
    Guarded guarded;
    guarded.dispatch(effSetBlockSize, 32);
    std::vector<double> left(70), right(70);
    double* channels[2] = {left.data(), right.data()};
    // Goes through the effect's separate double callback, so the layer must have replaced that one
    // too: 70 = 32 + 32 + 6.
    guarded.effect.processDoubleReplacing(&guarded.effect, channels, channels, 70);
    EXPECT_EQ(guarded.client.doublePieces, (std::vector<int>{32, 32, 6}));
}

TEST(VstEntryGuard, HandsABypassChangeToTheClientAtTheNextBlock)
{
    Guarded guarded;
    std::vector<float> buffer(8);
    float* channels[2] = {buffer.data(), buffer.data()};

    // The answer 1 comes from the layer itself, as the client has not been asked yet.
    EXPECT_EQ(guarded.dispatch(effSetBypass, 1), 1);
    EXPECT_FALSE(guarded.client.bypassed) << "the client hears of it only on the audio side";
    guarded.process(channels, channels, 8);
    ASSERT_EQ(guarded.client.pieces.size(), 1u);
    EXPECT_TRUE(guarded.client.pieces[0].bypassed);

    // An unchanged request is not handed over again; a withdrawn one before the next block is
    // never handed over at all.
    guarded.client.opcodes.clear();
    // First the value the client already has, then an off and on between two blocks. Both times
    // the state at the next block equals the one last handed over, so there is nothing to pass on.
    guarded.dispatch(effSetBypass, 1);
    guarded.process(channels, channels, 8);
    guarded.dispatch(effSetBypass, 0);
    guarded.dispatch(effSetBypass, 1);
    guarded.process(channels, channels, 8);
    for (int opcode : guarded.client.opcodes)
        EXPECT_NE(opcode, effSetBypass);

    // A real change after those must still arrive, which shows that the layer compares states and
    // does not stop listening.
    guarded.dispatch(effSetBypass, 0);
    guarded.process(channels, channels, 8);
    EXPECT_FALSE(guarded.client.pieces.back().bypassed);
}

// The host's bypass comes from its own thread while audio runs. Under ThreadSanitizer this is
// the race the framework's client has without the layer.
TEST(VstEntryGuard, BypassFromAnotherThreadDoesNotRaceWithProcessing)
{
    Guarded guarded;
    std::vector<float> buffer(64);
    float* channels[2] = {buffer.data(), buffer.data()};
    std::atomic<bool> done{false};
    // This thread touches the client only through the layer. The client's flag and its lists have
    // no lock, so a request passed straight on would race with the processing loop.
    std::thread host(
        [&]
        {
            for (int i = 0; i < 2000; ++i)
                guarded.dispatch(effSetBypass, i % 2);
            // The final request is on, and it is made before done is set, so the expected end
            // state does not depend on how the threads interleave.
            guarded.dispatch(effSetBypass, 1);
            done = true;
        });
    while (!done)
        guarded.process(channels, channels, 64);
    host.join();
    // The loop can end without a block having started after the last request. This one starts
    // after the join, so it must see that request.
    guarded.process(channels, channels, 64);
    EXPECT_TRUE(guarded.client.pieces.back().bypassed);
}

TEST(VstEntryGuard, IgnoresANaNParameterValue)
{
    Guarded guarded;
    // The callback returns nothing, so the test reads the parameters back: they must still hold
    // the client's initial 0.25 and 0.75. The second call uses the negated NaN, whose sign bit
    // differs.
    guarded.effect.setParameter(&guarded.effect, 0, std::numeric_limits<float>::quiet_NaN());
    guarded.effect.setParameter(&guarded.effect, 1, -std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(guarded.effect.getParameter(&guarded.effect, 0), 0.25f);
    EXPECT_EQ(guarded.effect.getParameter(&guarded.effect, 1), 0.75f);

    // Every other value is the client's to judge.
    for (float v : {0.5f, 0.0f, 2.0f, std::numeric_limits<float>::infinity()})
    {
        // 2 and infinity pass unchanged, so the layer sets no range of its own. Comparing with ==
        // works for all four values, as none of them is a NaN.
        guarded.effect.setParameter(&guarded.effect, 0, v);
        EXPECT_EQ(guarded.effect.getParameter(&guarded.effect, 0), v);
    }
}

TEST(VstEntryGuard, PassesEverythingElseStraightThroughAndGoesWithTheEffect)
{
    Guarded guarded;
    // The layer keeps something of its own in the user field, which was null before the install.
    EXPECT_NE(guarded.effect.user, nullptr);
    guarded.dispatch(effMainsChanged, 1);
    guarded.dispatch(effGetChunk);
    // The exact list also shows that the layer adds no opcodes of its own and keeps the order.
    EXPECT_EQ(guarded.client.opcodes, (std::vector<int>{effMainsChanged, effGetChunk}));

    // Closing reaches the client; the layer frees itself (a leak would show under the
    // sanitizers).
    EXPECT_EQ(guarded.dispatch(effClose), 1);
    // The client outlives the close, so its flag can still be read. The same flag stops the
    // destructor of Guarded from dispatching to a layer that no longer exists.
    EXPECT_TRUE(guarded.client.closed);
}
} // namespace
