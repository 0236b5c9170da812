#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class Window;

// The info mails, the more-games page and the special pages of a platform that has them.
class InfoMailImpl : public virtual RefCounter {
public:
    virtual void SendInfoMail(Window & window, const std::string & name) = 0;
    virtual bool IsInfoMailSent(const std::string & name) = 0;
    virtual void ShowMoreGames(Window & window) = 0;
    virtual void ShowSpecialURL(Window & window, const std::string & url) = 0;
};

} // namespace zyn
