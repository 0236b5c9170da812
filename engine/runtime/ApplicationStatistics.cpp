#include "engine/runtime/ApplicationStatistics.h"

#include "engine/runtime/FrameworkLog.h"

namespace zyn {

void ApplicationStatistics::LogEvent(const std::string & name)
{
    LogEvent(name, {});
}

void ApplicationStatistics::LogEvent(const std::string & name, const std::vector<std::string> & parameters)
{
    std::string text = "LogEvent: '" + name + "' with parameters: ";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        text += (i == 0 ? "" : ",") + parameters[i];
    }
    WriteFrameworkRecord(e_LogRecord::Info, text);
}

} // namespace zyn
