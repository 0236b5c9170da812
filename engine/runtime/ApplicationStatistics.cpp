#include "engine/runtime/ApplicationStatistics.h"

#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/GameReportingDefault.h"
#include "engine/runtime/ScriptLogShare.h"

namespace zyn {
namespace {

// The statistics are a log that scripts reach too: an event they cause passes their level's
// share before it goes anywhere, as its line in the engine's log does after it. Its record
// names the level, so that even an event of empty texts spends some of the share.
bool AdmitEvent(const std::string & name, const std::vector<std::string> & parameters)
{
    std::size_t bytes = ScriptLogShare::CausingLevel().size() + name.size();
    for (const std::string & parameter : parameters) {
        bytes += parameter.size();
    }
    return ScriptLogShare::Admit(bytes);
}

} // namespace

ApplicationStatistics & ApplicationStatistics::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ApplicationStatistics>();
}

void ApplicationStatistics::SetLogger(RefCounterPtr<StatisticsLogger> logger)
{
    Instance().m_pLogger = logger;
}

void ApplicationStatistics::SetGameReporting(RefCounterPtr<GameReporting> reporting)
{
    Instance().m_pGameReporting = reporting;
}

GameReporting & ApplicationStatistics::GetGameReporting()
{
    ApplicationStatistics & statistics = Instance();
    if (!statistics.m_pGameReporting) {
        statistics.m_pGameReporting = new GameReportingDefault();
    }
    return *statistics.m_pGameReporting;
}

void ApplicationStatistics::LogEvent(const std::string & name)
{
    if (!AdmitEvent(name, {})) {
        return;
    }
    if (const RefCounterPtr<StatisticsLogger> logger = Instance().m_pLogger) {
        logger->LogEvent(name);
    }
    WriteFrameworkRecord(e_LogRecord::Info, "LogEvent: '" + name + "'");
}

void ApplicationStatistics::LogEvent(const std::string & name, const std::vector<std::string> & parameters)
{
    if (!AdmitEvent(name, parameters)) {
        return;
    }
    if (const RefCounterPtr<StatisticsLogger> logger = Instance().m_pLogger) {
        logger->LogEvent(name, parameters);
    }
    std::string text = "LogEvent: '" + name + "' with parameters: ";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        text += (i == 0 ? "" : ",") + parameters[i];
    }
    WriteFrameworkRecord(e_LogRecord::Info, text);
}

bool ApplicationStatistics::IsLogging()
{
    const RefCounterPtr<StatisticsLogger> logger = Instance().m_pLogger;
    return logger && logger->IsLogging();
}

} // namespace zyn
