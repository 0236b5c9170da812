#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/services/AdsController.h"

namespace zyn {

// Whether ads run, and the controller that shows them. Ads are enabled when the current
// platform's name is in the setting "Ads/EnabledPlatforms" (comma-separated, exact letter
// case), decided once at creation; a disabled centre ignores every controller. The started
// state is kept apart from the controller, so a controller installed late picks it up.
class AdsCenter : public FrameworkSingleton {
public:
    static AdsCenter & Instance();

    void SetController(RefCounterPtr<AdsController> controller);
    void StartAds();
    void StopAds();
    bool IsStarted() const { return m_Started; }
    bool IsEnabled() const { return m_Enabled; }

private:
    friend class zyn::FrameworkSingletonFactory;
    AdsCenter();
    ~AdsCenter() override = default;

    RefCounterPtr<AdsController> m_pController;
    bool m_Enabled = false;
    bool m_Started = false;
};

} // namespace zyn
