#pragma once

#include "engine/runtime/EventSource.h"

#include <string>

namespace zyn {

class Facebook;
class Window;

class FacebookEventSink {
public:
    virtual ~FacebookEventSink() = default;
    virtual void OnFacebookConnect(Facebook &) {}
    virtual void OnFacebookDisconnect(Facebook &) {}
    virtual void OnFacebookPublishedAchievement(Facebook &, const std::string & /*achievement*/) {}
};

// The social network of a platform that has one. A framework singleton.
class Facebook : public EventSourceT<FacebookEventSink> {
public:
    static Facebook & Instance();

    virtual bool IsAvailable() = 0;
    // Whether the platform's network can publish achievements.
    virtual bool IsPublishingSupported() = 0;
    virtual bool IsConnected() = 0;
    // False when no connection could be made; the caller tells the player.
    virtual bool Connect(Window & window) = 0;
    virtual void Disconnect() = 0;
    virtual void PublishAchievement(const std::string & achievement, const std::string & title,
        const std::string & description, const std::string & pictureUrl, const std::string & link) = 0;

protected:
    virtual ~Facebook() = default;
};

} // namespace zyn
