#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/services/Facebook.h"

namespace zyn {

// No social network here: nothing is available or connected and nothing is published. Each
// call leaves a line in the engine log.
class FacebookDummyImpl : public FrameworkSingleton, public Facebook {
public:
    bool IsAvailable() override;
    bool IsPublishingSupported() override;
    bool IsConnected() override;
    bool Connect(Window & window) override;
    void Disconnect() override;
    void PublishAchievement(const std::string & achievement, const std::string & title,
        const std::string & description, const std::string & pictureUrl, const std::string & link) override;

private:
    friend class zyn::FrameworkSingletonFactory;
    FacebookDummyImpl() = default;
    ~FacebookDummyImpl() override = default;
};

} // namespace zyn
