/*
 * Pauses ads through the ads centre for the scope of an object, and restarts them only if this
 * object was the one that stopped them.
 */
#include "engine/services/AdsPauseSentry.h"

#include "engine/services/AdsCenter.h"

namespace zyn {

AdsPauseSentry::AdsPauseSentry()
{
    AdsCenter & ads = AdsCenter::Instance();
    if (ads.IsStarted()) {
        ads.StopAds();
        m_Stopped = true;
    }
}

AdsPauseSentry::~AdsPauseSentry()
{
    if (m_Stopped) {
        AdsCenter::Instance().StartAds();
    }
}

} // namespace zyn
