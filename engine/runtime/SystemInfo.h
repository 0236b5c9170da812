#pragma once

#include "engine/runtime/FrameworkSingleton.h"

#include <string>

namespace zyn {

// The engine's time base and description of the machine it runs on.
class SystemInfo : public FrameworkSingleton {
public:
    static SystemInfo & Instance();

    // Seconds since the singleton was created, from a monotonic clock.
    virtual double GetTime() = 0;
    // Sleeps whole milliseconds of the argument (the fraction dropped); returns at once
    // for zero or less.
    virtual void Sleep(double seconds) = 0;
    virtual std::string GetOSInfo() = 0;
    virtual std::string GetHardwareInfo() = 0;
    // Two upper-case letters of the user's language ("EN", "DE"; "PTB" for Brazilian
    // Portuguese), empty when unknown.
    virtual std::string GetUserLanguage() = 0;
    // Told the name of the game language whenever it changes.
    virtual void SetSystemLanguage(const std::string & name) = 0;
    // Name of the device model the game runs on; empty on a desktop.
    virtual std::string GetDeviceModel() = 0;
    // Logical dots per inch of the screen.
    virtual int GetScreenDpi() = 0;
};

} // namespace zyn
