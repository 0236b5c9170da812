#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/GameReporting.h"
#include "engine/runtime/StatisticsLogger.h"

#include <string>
#include <vector>

namespace zyn {

// The one entry point of usage events. Each goes to the installed statistics logger, if any,
// and always to the engine log as "LogEvent: 'NAME'", with " with parameters: " and the
// parameters joined with "," when it has a list. An event that the scripts of a level cause
// passes their log share (see ScriptLogShare) first.
class ApplicationStatistics : public FrameworkSingleton {
public:
    // Null removes the logger.
    static void SetLogger(RefCounterPtr<StatisticsLogger> logger);
    static void SetGameReporting(RefCounterPtr<GameReporting> reporting);
    // The installed reporting object; a GameReportingDefault until a game installs its own.
    static GameReporting & GetGameReporting();

    static void LogEvent(const std::string & name);
    static void LogEvent(const std::string & name, const std::vector<std::string> & parameters);
    // A logger is installed and is logging now.
    static bool IsLogging();

private:
    friend class zyn::FrameworkSingletonFactory;
    ApplicationStatistics() = default;
    ~ApplicationStatistics() override = default;

    static ApplicationStatistics & Instance();

    RefCounterPtr<StatisticsLogger> m_pLogger;
    RefCounterPtr<GameReporting> m_pGameReporting;
};

} // namespace zyn
