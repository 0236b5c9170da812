#pragma once

#include <string>

namespace zyn {

// The engine log's line for a call of a social service that this platform does not have:
// "SERVICE::OPERATION called; the service is not available on this platform."
void LogUnavailableSocialCall(const std::string & service, const std::string & operation);

} // namespace zyn
