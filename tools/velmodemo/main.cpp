// The engine's demonstration game: starts the runtime environment and the engine the way the
// game will, on a small game of its own whose screen shows sprites and text. It reads the
// game's switches ("debug", "lowperformance") and "-renderer=dx8", which draws through the
// Direct3D-style back end instead of OpenGL. Without a display it draws a fixed number of
// frames offscreen; either way it writes the last frame of each scene as PNG.
#include "DemoData.h"
#include "DemoGame.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/run/GameEngine.h"
#include "engine/runtime/CommandLineParser.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/runtime/SystemInfo.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr int c_HeadlessFrames = 120;

const char * YesNo(bool value)
{
    return value ? "yes" : "no";
}

bool IsHeadless()
{
    const char * driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        return true;
    }
    return !std::getenv("DISPLAY");
}

// The demonstration's data, in a folder of its own for the run.
class DemoDataFolder {
public:
    explicit DemoDataFolder(bool useGL)
    {
        char folder[] = "/tmp/velmodemo-XXXXXX";
        if (!mkdtemp(folder)) {
            throw std::runtime_error("no temporary folder for the demonstration's data");
        }
        m_Folder = folder;
        zyn::demo::WriteDemoData(m_Folder, useGL);
        zyn::ResourceLoader::Instance().SetDataDirectory(m_Folder);
    }
    ~DemoDataFolder() { zyn::FileSystem::Instance().RemoveFolder(m_Folder); }
    DemoDataFolder(const DemoDataFolder &) = delete;
    DemoDataFolder & operator=(const DemoDataFolder &) = delete;

private:
    std::string m_Folder;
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

    const bool headless = IsHeadless();
    if (headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    zyn::RuntimeEnvironment::Init(debug.IsSpecified(), lowPerformance.IsSpecified());
    zyn::SystemInfo & system = zyn::SystemInfo::Instance();
    std::cout << "Velmocore demonstration\n"
              << "Switches: debug " << YesNo(debug.IsSpecified()) << ", lowperformance "
              << YesNo(lowPerformance.IsSpecified()) << "\n"
              << "System: " << system.GetOSInfo() << "\n"
              << "Hardware: " << system.GetHardwareInfo() << "\n"
              << "User language: " << system.GetUserLanguage() << "\n"
              << std::flush;

    zyn::demo::DemoGameOptions options;
    options.headlessFrames = headless ? c_HeadlessFrames : 0;
    zyn::e_FunctionExitResult result = zyn::e_FunctionExitResult::Failed;
    {
        // The game's data selects OpenGL; the switch overrides it.
        DemoDataFolder data(renderer.GetValue() != "dx8");
        zyn::demo::DemoGameFactory factory(options);
        result = zyn::GameEngine::RunGame(factory, 1, 0, 0);
    }
    zyn::RuntimeEnvironment::Shutdown();
    return result == zyn::e_FunctionExitResult::Success ? 0 : 1;
}
