// The game program: reads the switches "debug" and "lowperformance", starts the runtime
// environment and lets the engine run the game made by the game's factory. The exit code is
// 1 when the run ended in an error, else 0.
#include "frontend/BrimGameFactory.h"

#include "engine/run/GameEngine.h"
#include "engine/runtime/CommandLineParser.h"
#include "engine/runtime/RuntimeEnvironment.h"

#include <malloc.h>

namespace {

// The GL driver allocates and frees large blocks for every draw's upload, and a decoded picture
// (one to two megabytes) is freed once its texture holds it. With the C library's defaults the
// freed blocks are trimmed from the heap or were mapped on their own, and the next draw or
// picture faults their pages in again, which cost the main thread most of its frame time in the
// sprite scene. This program keeps them in the heap for reuse, at the price of the memory it
// keeps. The engine does not do this itself: a library leaves its host's allocator alone.
void KeepFreedBlocksInTheHeap()
{
    constexpr int c_HeapTrimThreshold = 128 << 20;
    constexpr int c_HeapMapThreshold = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, c_HeapTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, c_HeapMapThreshold);
}

} // namespace

int main(int argc, char * argv[])
{
    KeepFreedBlocksInTheHeap();
    zyn::CommandLineParser parser;
    // A switch counts with or without a value ("-debug=1"); the value is not read.
    zyn::CommandLineOption debug(parser, "debug", zyn::e_OptionValue::Optional);
    zyn::CommandLineOption lowPerformance(parser, "lowperformance", zyn::e_OptionValue::Optional);
    parser.ParseCommandLine(argc, argv);
    zyn::RuntimeEnvironment::Init(debug.IsSpecified(), lowPerformance.IsSpecified());
    zyn::e_FunctionExitResult result = zyn::e_FunctionExitResult::Success;
    {
        Brim::BrimGameFactory factory;
        result = zyn::GameEngine::RunGame(factory, 1, 0, 30);
    }
    // Shutdown also makes every later fault end the process quietly.
    zyn::RuntimeEnvironment::Shutdown();
    // A run that ended in an error tells whoever started it.
    return result == zyn::e_FunctionExitResult::Success ? 0 : 1;
}
