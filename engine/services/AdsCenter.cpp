/*
 * Keeps the framework's single ads switch: an enabled flag decided once from the platform list in
 * settings, a started flag, and a controller that is told to show or hide ads when the flag
 * changes or when a controller arrives.
 */
#include "engine/services/AdsCenter.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/PlatformWildcard.h"

namespace zyn {

AdsCenter & AdsCenter::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<AdsCenter>();
}

AdsCenter::AdsCenter() : m_Enabled(IsPlatformListed(EasySettings("framework/Ads")->GetString("EnabledPlatforms", "")))
{
}

void AdsCenter::SetController(RefCounterPtr<AdsController> controller)
{
    // A disabled centre keeps no controller, so StartAds and StopAds only flip the flag.
    if (!m_Enabled) {
        return;
    }
    m_pController = controller;
    // A controller set after StartAds shows ads at once.
    if (m_pController && m_Started) {
        m_pController->ShowAds();
    }
}

void AdsCenter::StartAds()
{
    m_Started = true;
    if (m_pController) {
        m_pController->ShowAds();
    }
}

void AdsCenter::StopAds()
{
    m_Started = false;
    if (m_pController) {
        m_pController->HideAds();
    }
}

} // namespace zyn
