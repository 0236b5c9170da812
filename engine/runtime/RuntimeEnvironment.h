#pragma once

#include <functional>
#include <string>

namespace zyn {

// The result of a guarded run: 0 a normal end, 2 a failed run; the game may pass others.
enum class e_FunctionExitResult : int {
    Success = 0,
    Failed = 2,
};

class UnsafeFunction {
public:
    virtual ~UnsafeFunction() = default;
    virtual e_FunctionExitResult Run() = 0;
};

// Brackets the whole program: Init before anything else of the engine, the game inside
// SafeRun, Shutdown at the end.
class RuntimeEnvironment {
public:
    RuntimeEnvironment() = delete;

    // Stores the flags, seeds the engine's random generator from the time (not in debug mode,
    // so that debug runs repeat) and creates the system information, file system and debug
    // log services.
    static void Init(bool debugMode, bool lowPerformance);
    static bool IsDebugMode() { return s_DebugMode; }
    static bool IsLowPerformance() { return s_LowPerformance; }

    // A debugging switch that drawing code sets around passes that must not allocate. There
    // is no debug heap to break into on this platform: the switch is remembered for
    // allocation counters and debuggers to read.
    static void BreakOnMemoryAlloc(bool on) { s_BreakOnMemoryAlloc = on; }
    static bool IsBreakingOnMemoryAlloc() { return s_BreakOnMemoryAlloc; }

    // Runs the function; a fault inside it (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes
    // two error records and the crash report "crash.dmp" into the current log folder and then
    // ends the process by the signal.
    static e_FunctionExitResult SafeRun(UnsafeFunction & function);

    // Deletes every framework singleton; a fault while doing so ends the process with exit
    // code 0xDEAD. Any later fault ends the process silently.
    static void Shutdown();

    // Whether another instance of the game runs on the data home (the folder the game keeps
    // its players and logs in); if so it has been brought to the front. Throws an Exception
    // naming the data home and why when that cannot be made sure of.
    static bool CheckOtherInstance(const std::string & dataHome);

    // Finds and activates another instance's window. The window layer installs it; without
    // one no other instance is ever found.
    using OtherInstanceActivator = std::function<bool(const std::string & dataHome)>;
    static void SetOtherInstanceActivator(OtherInstanceActivator activator);

private:
    static void InitStaticVariables();
    static void DestroyStaticVariables();
    static e_FunctionExitResult UnsafeRun(UnsafeFunction & function);

    static bool s_DebugMode;
    static bool s_LowPerformance;
    static bool s_BreakOnMemoryAlloc;
};

} // namespace zyn
