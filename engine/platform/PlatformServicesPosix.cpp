/*
 * Fills the runtime's table of platform entry points with POSIX and SDL implementations and
 * registers it, together with the check for another running game instance, from a load-time
 * constructor. Singletons come from a factory per object type and are made on the first call
 * through their entry. A fault scope wraps a FaultHandler guard in a heap object that sets the
 * guard up when made and undoes it when destroyed. The two message helpers show a modal box with
 * only an OK button.
 */
#include "engine/platform/FaultHandler.h"
#include "engine/platform/FileSystemPosix.h"
#include "engine/platform/GameInstance.h"
#include "engine/platform/GuidFactoryPosix.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/ScriptThreadPosix.h"
#include "engine/platform/SystemInfoPosix.h"
#include "engine/platform/WindowSDLBase.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/RuntimeEnvironment.h"

namespace zyn::impl {
namespace {

// Each instantiation has its own function-local factory, built on the first call; C++ makes that
// first initialisation thread safe.
template <class Object, class Interface>
Interface & Singleton()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<Object, Interface>();
}

// The arguments are taken by value, so each entry has a fixed signature, such as one int for
// ExitScope and none for ReportScope.
template <class Guard, class... Arguments>
std::unique_ptr<PlatformServices::FaultScope> MakeFaultScope(Arguments... arguments)
{
    // The guard is a member, so it lives exactly as long as the returned pointer does.
    class Scope : public PlatformServices::FaultScope {
    public:
        explicit Scope(Arguments... scopeArguments) : m_Guard(scopeArguments...) {}

    private:
        Guard m_Guard;
    };
    return std::make_unique<Scope>(arguments...);
}

void ShowError(const std::string & caption, const std::string & text)
{
    // The answer is dropped: with only an OK button there is nothing to choose.
    MessageBox::Show(caption, text, e_MessageBoxIcon::Error, e_MessageBoxButtons::Ok);
}

void ShowInformation(const std::string & caption, const std::string & text)
{
    MessageBox::Show(caption, text, e_MessageBoxIcon::Information, e_MessageBoxButtons::Ok);
}

} // namespace
} // namespace zyn::impl

// Runs before the ordinary static initialisers of the program, so that no singleton can be
// asked for before its implementation is known. Its C name lets a static link pull this file in
// ("-Wl,--undefined=velmocore_register_platform"): nothing else refers to it.
extern "C" __attribute__((constructor(101))) void velmocore_register_platform()
{
    using namespace zyn;
    using namespace zyn::impl;
    // Each entry holds a function pointer; the singleton entries make their object on first use,
    // not here.
    PlatformServices::Entries entries;
    entries.fileSystem = &Singleton<FileSystemPosix, FileSystem>;
    entries.systemInfo = &Singleton<SystemInfoPosix, SystemInfo>;
    entries.guidFactory = &Singleton<GuidFactoryPosix, GuidFactory>;
    entries.setFaultLogFile = &FaultHandler::SetLogFilePath;
    entries.setCrashDumpFile = &FaultHandler::SetCrashDumpPath;
    entries.endSilentlyOnFault = &FaultHandler::InstallSilentEnd;
    entries.reportFaults = &MakeFaultScope<FaultHandler::ReportScope>;
    entries.exitOnFault = &MakeFaultScope<FaultHandler::ExitScope, int>;
    entries.showError = &ShowError;
    entries.showInformation = &ShowInformation;
    entries.isQuitRequested = &WindowSDLBase::IsQuitPending;
    entries.threadSeconds = &ScriptThreadPosix::ThreadSeconds;
    entries.coarseMonotonicSeconds = &ScriptThreadPosix::CoarseMonotonicSeconds;
    entries.callingThreadClock = &ScriptThreadPosix::CallingThreadClock;
    entries.readThreadClock = &ScriptThreadPosix::ReadThreadClock;
    entries.registerProcessBarrier = &ScriptThreadPosix::RegisterProcessBarrier;
    entries.processBarrier = &ScriptThreadPosix::ProcessBarrier;
    entries.stackEnd = &ScriptThreadPosix::StackEnd;
    // Registered before the instance check is set, the same order on every load.
    PlatformServices::Register(entries);
    RuntimeEnvironment::SetOtherInstanceActivator(&GameInstance::CheckOtherInstance);
}
