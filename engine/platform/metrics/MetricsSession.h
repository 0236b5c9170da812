#pragma once

#include "engine/platform/metrics/MetricsJournal.h"

#include <memory>
#include <string>

namespace zyn::impl {

// One tracking session of the analytics library, from Start to Stop. Every call is
// journalled; calls outside a session do nothing, as there is no journal to name them in.
class MetricsSession {
public:
    bool Start(const std::string & appId, const std::string & version);
    // A level (empty for none) names the level whose scripts caused the event, in a last field
    // "level=LEVEL" of its line.
    bool TrackEvent(const std::string & category, const std::string & name, const std::string & level);
    bool TrackEventValue(const std::string & category, const std::string & name, const std::string & value,
                         const std::string & level);
    // Posts the events not sent yet, as the form fields "AppID", "Version" and "Events" (one
    // journal line each), to VELMO_METRICS_URL. Without that address the events stay
    // journalled; a failure is journalled and leaves them for the next try.
    bool SendData();
    bool Stop();

    // "$XDG_STATE_HOME/velmometrics/APPID.log"; empty when there is no state folder. Letters
    // other than A-Z, a-z, 0-9, ".", "-" and "_" in the identifier become "_".
    static std::string JournalPath(const std::string & appId);

private:
    std::unique_ptr<MetricsJournal> m_pJournal;
    std::string m_AppId;
    std::string m_Version;
};

} // namespace zyn::impl
