// The game program: reads the switches "debug" and "lowperformance", starts the runtime
// environment and lets the engine run the game made by the game's factory. The exit code is
// 1 when the run ended in an error, else 0.
#include "frontend/BrimGameFactory.h"

#include "engine/run/GameEngine.h"
#include "engine/runtime/CommandLineParser.h"
#include "engine/runtime/RuntimeEnvironment.h"

int main(int argc, char * argv[])
{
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
