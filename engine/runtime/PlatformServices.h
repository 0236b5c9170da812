#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zyn {

class FileSystem;
class GuidFactory;
class SystemInfo;

// What runtime needs of the operating system. runtime cannot pick the implementations itself
// without including the layer above it, so engine/platform registers them when the library is
// loaded, as the rendering back ends register with RendererFactory, and runtime reaches them
// through here.
class PlatformServices {
public:
    // Undoes a change of the fault handling when it ends.
    class FaultScope {
    public:
        virtual ~FaultScope() = default;
    };

    struct Entries {
        FileSystem & (*fileSystem)() = nullptr;
        SystemInfo & (*systemInfo)() = nullptr;
        GuidFactory & (*guidFactory)() = nullptr;
        // The engine log file that fault records are appended to; empty while no log is open.
        void (*setFaultLogFile)(const std::string & path) = nullptr;
        // The crash report written on a fault; empty for none.
        void (*setCrashDumpFile)(const std::string & path) = nullptr;
        // Ends the process silently on any fault from now on.
        void (*endSilentlyOnFault)() = nullptr;
        // Faults while the scope lives are recorded in the log and a crash report.
        std::unique_ptr<FaultScope> (*reportFaults)() = nullptr;
        // Faults while the scope lives end the process at once with the exit code.
        std::unique_ptr<FaultScope> (*exitOnFault)(int exitCode) = nullptr;
        // An error shown to the person at the machine, where there is one.
        void (*showError)(const std::string & caption, const std::string & text) = nullptr;
        // Whether the person or the system asked the program to end (a window's close,
        // SIGTERM) and the event loop has not taken it yet.
        bool (*isQuitRequested)() = nullptr;
        // An information box shown to the person at the machine, where there is one.
        void (*showInformation)(const std::string & caption, const std::string & text) = nullptr;
        // The processor seconds that the calling thread has spent.
        double (*threadSeconds)() = nullptr;
        // Monotonic seconds, at the resolution of the system's tick.
        double (*coarseMonotonicSeconds)() = nullptr;
        // The calling thread's processor clock, which another thread may read
        // (readThreadClock); false where the system has none.
        bool (*callingThreadClock)(std::intptr_t & clock) = nullptr;
        // The seconds of such a clock; 0 when it cannot be read.
        double (*readThreadClock)(std::intptr_t clock) = nullptr;
        // Readies processBarrier for the process; false where the system cannot offer it.
        bool (*registerProcessBarrier)() = nullptr;
        // Makes every running thread of the process pass a full memory barrier.
        void (*processBarrier)() = nullptr;
        // The lowest address of the calling thread's stack, which grows down towards it; 0
        // where the system does not tell.
        std::uintptr_t (*stackEnd)() = nullptr;
    };

    static void Register(const Entries & entries);
    // Throws std::logic_error when no platform layer has registered: the program was linked
    // without engine/platform.
    static const Entries & Get();
    // isQuitRequested where the platform layer offers it; false without one.
    static bool IsQuitRequested();
};

} // namespace zyn
