#pragma once

#include "engine/runtime/StatisticsLogger.h"

namespace zyn::impl {

// Usage events to the analytics library libvelmometrics.so, loaded at run time: tracking
// starts when the logger is made and ends, with the queued data sent, when it goes. Without
// the library, an application identifier or any of its functions the logger stays silent.
// An event that the scripts of a level cause names their level (see ScriptLogShare).
// Settings of "framework/Deskmetrics": "Enabled", "AppID", "Version", "VersionTemplate".
class DeskmetricsLogger : public StatisticsLogger {
public:
    // The game version fills "VersionTemplate" when "Version" is empty.
    DeskmetricsLogger(int gameMajor, int gameMinor, int gameBuild);
    ~DeskmetricsLogger() override;

    // The setting "Enabled", read now.
    static bool IsEnabled();

    void LogEvent(const std::string & name, const std::vector<std::string> & parameters) override;
    void LogEvent(const std::string & name) override;
    bool IsLogging() const override;

private:
    void TrackEvent(const std::string & category, const std::string & name) const;

    bool m_Started = false;
};

} // namespace zyn::impl
