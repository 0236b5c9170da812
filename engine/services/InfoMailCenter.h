#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/services/InfoMailImpl.h"
#include "engine/services/InfoRatingImpl.h"

#include <string>

namespace zyn {

// Info mails and rating prompts, forwarded to the platform's implementations. Without one the
// operations do nothing and the queries answer false; this system installs none.
class InfoMailCenter : public FrameworkSingleton {
public:
    static InfoMailCenter & Instance();

    // The current platform's name is in the setting "InfoMail/EnabledPlatforms".
    bool CanSendInfoMail() const;
    void SendInfoMail(Window & window, const std::string & name);
    bool IsInfoMailSent(const std::string & name);
    void ShowMoreGames(Window & window);
    void ShowSpecialURL(Window & window, const std::string & url);

    bool IsAlreadyRated();
    void RateEvent(bool positive);
    bool RateAlert();
    bool RateNow();

    void SetRatingImpl(InfoRatingImpl * rating) { m_pRating = rating; }
    void SetInfoMailImpl(InfoMailImpl * infoMail) { m_pInfoMail = infoMail; }

private:
    friend class zyn::FrameworkSingletonFactory;
    InfoMailCenter() = default;
    ~InfoMailCenter() override = default;

    RefCounterPtr<InfoRatingImpl> m_pRating;
    RefCounterPtr<InfoMailImpl> m_pInfoMail;
};

} // namespace zyn
