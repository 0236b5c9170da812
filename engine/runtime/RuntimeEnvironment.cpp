/*
 * Brings the engine up and down around the game. Init records the flags, seeds the random
 * generator outside debug mode and creates three services. SafeRun runs the game with the
 * platform's fault reporting in force. Shutdown deletes every framework singleton under a guard
 * that exits with a fixed code, then makes later faults end the process silently. The
 * other-instance check goes through one activator held in a function-local static.
 */
#include "engine/runtime/RuntimeEnvironment.h"

#include "engine/runtime/DebugLog.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/SystemInfo.h"

#include <ctime>

namespace zyn {
namespace {

// The exit code of a process that faulted while deleting its singletons.
constexpr int c_ShutdownFaultExitCode = 0xDEAD;

RuntimeEnvironment::OtherInstanceActivator & Activator()
{
    // A function-local static is built on first use, so setting or reading the activator does not
    // depend on the initialization order of statics in other files.
    static RuntimeEnvironment::OtherInstanceActivator s_Activator;
    return s_Activator;
}

} // namespace

bool RuntimeEnvironment::s_DebugMode = false;
bool RuntimeEnvironment::s_LowPerformance = false;
bool RuntimeEnvironment::s_BreakOnMemoryAlloc = false;

void RuntimeEnvironment::Init(bool debugMode, bool lowPerformance)
{
    s_DebugMode = debugMode;
    s_LowPerformance = lowPerformance;
    if (!debugMode) {
        Random::Seed(static_cast<unsigned int>(time(nullptr)));
    }
    InitStaticVariables();
}

void RuntimeEnvironment::InitStaticVariables()
{
    // Each Instance() call is made only for its side effect: it creates the service now, in this
    // order, instead of on first use.
    SystemInfo::Instance();
    FileSystem::Instance();
    DebugLog::Instance();
}

e_FunctionExitResult RuntimeEnvironment::SafeRun(UnsafeFunction & function)
{
    return UnsafeRun(function);
}

e_FunctionExitResult RuntimeEnvironment::UnsafeRun(UnsafeFunction & function)
{
    e_FunctionExitResult result;
    {
        // The block keeps the reporting scope to the function's run alone; the record below is
        // written after the scope has ended.
        const auto scope = PlatformServices::Get().reportFaults();
        result = function.Run();
    }
    WriteFrameworkRecord(e_LogRecord::Info, "UnsafeRun called successfully.");
    return result;
}

void RuntimeEnvironment::Shutdown()
{
    DestroyStaticVariables();
    PlatformServices::Get().endSilentlyOnFault();
}

void RuntimeEnvironment::DestroyStaticVariables()
{
    const auto scope = PlatformServices::Get().exitOnFault(c_ShutdownFaultExitCode);
    WriteFrameworkRecord(e_LogRecord::Info,
        "RuntimeEnvironment shutdown. All framework object will be destroyed now.");
    FrameworkSingletonFactory::DeleteAllObjects();
}

bool RuntimeEnvironment::CheckOtherInstance(const std::string & dataHome)
{
    const OtherInstanceActivator & activator = Activator();
    // An empty activator makes the check false without calling anything.
    return activator && activator(dataHome);
}

void RuntimeEnvironment::SetOtherInstanceActivator(OtherInstanceActivator activator)
{
    Activator() = std::move(activator);
}

} // namespace zyn
