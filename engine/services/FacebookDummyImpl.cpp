#include "engine/services/FacebookDummyImpl.h"

#include "engine/services/SocialServiceLog.h"

namespace zyn {
namespace {

void LogCall(const char * operation)
{
    LogUnavailableSocialCall("Facebook", operation);
}

} // namespace

Facebook & Facebook::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<FacebookDummyImpl, Facebook>();
}

bool FacebookDummyImpl::IsAvailable()
{
    LogCall("IsAvailable");
    return false;
}

bool FacebookDummyImpl::IsPublishingSupported()
{
    LogCall("IsPublishingSupported");
    return false;
}

bool FacebookDummyImpl::IsConnected()
{
    LogCall("IsConnected");
    return false;
}

bool FacebookDummyImpl::Connect(Window &)
{
    LogCall("Connect");
    return false;
}

void FacebookDummyImpl::Disconnect()
{
    LogCall("Disconnect");
}

void FacebookDummyImpl::PublishAchievement(
    const std::string &, const std::string &, const std::string &, const std::string &, const std::string &)
{
    LogCall("PublishAchievement");
}

} // namespace zyn
