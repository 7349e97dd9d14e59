// A fixed engine workload for instruction counting under callgrind, where a timed benchmark
// would be too slow and its iteration count would vary:
//   engine_workload <on|off> <music|silence> <seconds>
// processes that many seconds at 48 kHz in blocks of 512 and prints the frame count.
#include "PilkProcessor.h"
#include "TestSignal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s <on|off> <music|silence> <seconds>\n", argv[0]);
        return 2;
    }
    const bool lookahead = std::strcmp(argv[1], "on") == 0;
    const bool music = std::strcmp(argv[2], "music") == 0;
    const double seconds = std::atof(argv[3]);
    constexpr int rate = 48000;
    constexpr int blockSize = 512;

    testsignal::Stereo source =
        music ? testsignal::makeMusicLike(rate, seconds)
              : testsignal::Stereo{std::vector<float>(static_cast<std::size_t>(rate * seconds)),
                                   std::vector<float>(static_cast<std::size_t>(rate * seconds))};
    PilkProcessor engine(static_cast<float>(rate));
    engine.setLookahead(lookahead ? 1.0f : 0.0f);
    engine.setThreshold(0.4f);
    engine.resetRamps();

    const int total = static_cast<int>(source.left.size()) / blockSize * blockSize;
    for (int start = 0; start < total; start += blockSize)
        engine.process(source.left.data() + start, source.right.data() + start, source.left.data() + start,
                       source.right.data() + start, blockSize);

    std::printf("%d\n", total);
    return 0;
}
