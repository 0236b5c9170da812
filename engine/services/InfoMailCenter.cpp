/*
 * Holds one center per program, obtained through a framework singleton factory, which forwards
 * info-mail and rating calls to the implementations installed with the setters. Each call checks
 * its implementation pointer first, so an operation with nothing installed does nothing and a
 * query answers false. CanSendInfoMail instead asks the "framework/InfoMail" settings whether the
 * current platform is listed.
 */
#include "engine/services/InfoMailCenter.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/PlatformWildcard.h"

namespace zyn {

InfoMailCenter & InfoMailCenter::Instance()
{
    // The function-local factory is built on the first call; it is a friend of the center, so only
    // it can build the center with its private constructor.
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<InfoMailCenter>();
}

bool InfoMailCenter::CanSendInfoMail() const
{
    // A missing "EnabledPlatforms" entry reads as the empty string.
    return IsPlatformListed(EasySettings("framework/InfoMail")->GetString("EnabledPlatforms", ""));
}

void InfoMailCenter::SendInfoMail(Window & window, const std::string & name)
{
    if (m_pInfoMail) {
        m_pInfoMail->SendInfoMail(window, name);
    }
}

bool InfoMailCenter::IsInfoMailSent(const std::string & name)
{
    return m_pInfoMail && m_pInfoMail->IsInfoMailSent(name);
}

void InfoMailCenter::ShowMoreGames(Window & window)
{
    if (m_pInfoMail) {
        m_pInfoMail->ShowMoreGames(window);
    }
}

void InfoMailCenter::ShowSpecialURL(Window & window, const std::string & url)
{
    if (m_pInfoMail) {
        m_pInfoMail->ShowSpecialURL(window, url);
    }
}

bool InfoMailCenter::IsAlreadyRated()
{
    return m_pRating && m_pRating->IsAlreadyRated();
}

void InfoMailCenter::RateEvent(bool positive)
{
    if (m_pRating) {
        m_pRating->RateEvent(positive);
    }
}

bool InfoMailCenter::RateAlert()
{
    return m_pRating && m_pRating->RateAlert();
}

bool InfoMailCenter::RateNow()
{
    return m_pRating && m_pRating->RateNow();
}

} // namespace zyn
