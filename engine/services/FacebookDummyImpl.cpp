/*
 * Backs Facebook::Instance with an implementation that has no network behind it: every query
 * answers false, Connect fails, and each method only passes the service name and its own name to
 * LogUnavailableSocialCall.
 */
#include "engine/services/FacebookDummyImpl.h"

#include "engine/services/SocialServiceLog.h"

namespace zyn {
namespace {

void LogFacebookCall(const char * operation)
{
    LogUnavailableSocialCall("Facebook", operation);
}

} // namespace

Facebook & Facebook::Instance()
{
    // The factory is a function-local static; Obtain is asked for a FacebookDummyImpl and hands it
    // back through its Facebook base.
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<FacebookDummyImpl, Facebook>();
}

bool FacebookDummyImpl::IsAvailable()
{
    LogFacebookCall("IsAvailable");
    return false;
}

bool FacebookDummyImpl::IsPublishingSupported()
{
    LogFacebookCall("IsPublishingSupported");
    return false;
}

bool FacebookDummyImpl::IsConnected()
{
    LogFacebookCall("IsConnected");
    return false;
}

bool FacebookDummyImpl::Connect(Window &)
{
    LogFacebookCall("Connect");
    // False tells the caller that no connection was made.
    return false;
}

void FacebookDummyImpl::Disconnect()
{
    LogFacebookCall("Disconnect");
}

void FacebookDummyImpl::PublishAchievement(
    const std::string &, const std::string &, const std::string &, const std::string &, const std::string &)
{
    LogFacebookCall("PublishAchievement");
}

} // namespace zyn
