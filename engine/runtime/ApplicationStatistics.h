#pragma once

#include <string>
#include <vector>

namespace zyn {

// Statistics events of the running game. Every event is written to the engine log as
// "LogEvent: 'NAME' with parameters: " and the parameters joined with ",".
class ApplicationStatistics {
public:
    ApplicationStatistics() = delete;

    static void LogEvent(const std::string & name);
    static void LogEvent(const std::string & name, const std::vector<std::string> & parameters);
};

} // namespace zyn
