#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {

// Where usage events go besides the engine log: an analytics service.
class StatisticsLogger : public virtual RefCounter {
public:
    virtual void LogEvent(const std::string & name, const std::vector<std::string> & parameters) = 0;
    virtual void LogEvent(const std::string & name) = 0;
    virtual bool IsLogging() const = 0;
};

} // namespace zyn
