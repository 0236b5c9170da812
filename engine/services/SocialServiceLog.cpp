/*
 * Joins service and operation with "::" and writes one info record; service "Chat" and operation
 * "Post" give "Chat::Post called; ...".
 */
#include "engine/services/SocialServiceLog.h"

#include "engine/runtime/FrameworkLog.h"

namespace zyn {

void LogUnavailableSocialCall(const std::string & service, const std::string & operation)
{
    WriteFrameworkRecord(
        e_LogRecord::Info, service + "::" + operation + " called; the service is not available on this platform.");
}

} // namespace zyn
