// The engine's demonstration: starts the runtime environment the way the game will, reports
// what it found, and shows a screen of sprites through the OpenGL renderer. It reads the
// game's switches ("debug", "lowperformance") and "-renderer=dx8", which draws through the
// Direct3D-style back end instead of OpenGL.
#include "SpriteDemo.h"

#include "engine/runtime/CommandLineParser.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/runtime/SystemInfo.h"

#include <iostream>

namespace {

const char * YesNo(bool value)
{
    return value ? "yes" : "no";
}

// Runs the sprite screen under the engine's fault guard, as the game runs its loop.
class SpriteDemoRun : public zyn::UnsafeFunction {
public:
    explicit SpriteDemoRun(const zyn::demo::SpriteDemoOptions & options) : m_Options(options) {}

    zyn::e_FunctionExitResult Run() override
    {
        return zyn::demo::RunSpriteDemo(std::cout, m_Options) == 0 ? zyn::e_FunctionExitResult::Success
                                                         : zyn::e_FunctionExitResult::Failed;
    }

private:
    zyn::demo::SpriteDemoOptions m_Options;
};

} // namespace

int main(int argc, char * argv[])
{
    zyn::CommandLineParser parser;
    // The game's switches count with or without a value ("-debug=1"); the value is not read.
    zyn::CommandLineOption debug(parser, "debug", zyn::e_OptionValue::Optional);
    zyn::CommandLineOption lowPerformance(parser, "lowperformance", zyn::e_OptionValue::Optional);
    zyn::CommandLineOption renderer(parser, "renderer", true);
    parser.ParseCommandLine(argc, argv);

    zyn::RuntimeEnvironment::Init(debug.IsSpecified(), lowPerformance.IsSpecified());
    zyn::SystemInfo & system = zyn::SystemInfo::Instance();
    std::cout << "Velmocore demonstration\n"
              << "Switches: debug " << YesNo(debug.IsSpecified()) << ", lowperformance "
              << YesNo(lowPerformance.IsSpecified()) << "\n"
              << "System: " << system.GetOSInfo() << "\n"
              << "Hardware: " << system.GetHardwareInfo() << "\n"
              << "User language: " << system.GetUserLanguage() << "\n";

    zyn::demo::SpriteDemoOptions options;
    options.useGL = renderer.GetValue() != "dx8";
    SpriteDemoRun run(options);
    const zyn::e_FunctionExitResult result = zyn::RuntimeEnvironment::SafeRun(run);
    zyn::RuntimeEnvironment::Shutdown();
    return result == zyn::e_FunctionExitResult::Success ? 0 : 1;
}
