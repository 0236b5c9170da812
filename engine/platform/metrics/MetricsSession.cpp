/*
 * Ties one session to a journal file under the user's state folder. Start picks the path from the
 * app identifier and opens the journal, the Track calls append event lines, SendData uploads the
 * events after the last "Sent" line, and Stop drops the journal. Between Stop and the next Start
 * every call returns false, because m_pJournal is null.
 */
#include "engine/platform/metrics/MetricsSession.h"

#include "engine/platform/metrics/MetricsUpload.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace zyn::impl {
namespace {

std::string StateFolder()
{
    const char * state = std::getenv("XDG_STATE_HOME");
    // Only absolute values are taken; a relative XDG_STATE_HOME or HOME is passed over as if
    // unset.
    if (state && state[0] == '/') {
        return state;
    }
    const char * home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return std::string(home) + "/.local/state";
    }
    return std::string();
}

std::string FileNameOf(const std::string & appId)
{
    std::string name = appId;
    // The cast to unsigned char keeps isalnum defined for bytes above 127; "my app/1" becomes
    // "my_app_1".
    std::replace_if(
        name.begin(), name.end(),
        [](unsigned char c) { return !std::isalnum(c) && c != '.' && c != '-' && c != '_'; }, '_');
    // No hidden file and no way up the folder tree.
    if (name.empty() || name[0] == '.') {
        // Example: ".." becomes "_..", and an empty identifier becomes "_".
        name.insert(0, "_");
    }
    return name;
}

// The event's fields, then the level that caused it as a field of its own, named so that it
// cannot pass for a value.
std::vector<std::string> WithLevel(std::vector<std::string> fields, const std::string & level)
{
    if (!level.empty()) {
        fields.push_back("level=" + level);
    }
    return fields;
}

} // namespace

std::string MetricsSession::JournalPath(const std::string & appId)
{
    const std::string folder = StateFolder();
    return folder.empty() ? std::string() : folder + "/velmometrics/" + FileNameOf(appId) + ".log";
}

bool MetricsSession::Start(const std::string & appId, const std::string & version)
{
    const std::string path = JournalPath(appId);
    if (appId.empty() || path.empty()) {
        return false;
    }
    // A second Start replaces the journal without writing a "Stop" line, and the journal stays set
    // even when the "Start" line fails to write.
    m_pJournal = std::make_unique<MetricsJournal>(path);
    m_AppId = appId;
    m_Version = version;
    return m_pJournal->Append("Start", {appId, version});
}

bool MetricsSession::TrackEvent(const std::string & category, const std::string & name, const std::string & level)
{
    return m_pJournal && m_pJournal->Append("TrackEvent", WithLevel({category, name}, level));
}

bool MetricsSession::TrackEventValue(const std::string & category, const std::string & name, const std::string & value,
                                     const std::string & level)
{
    return m_pJournal && m_pJournal->Append("TrackEventValue", WithLevel({category, name, value}, level));
}

bool MetricsSession::SendData()
{
    if (!m_pJournal || !m_pJournal->Append("SendData", {})) {
        return false;
    }
    const char * url = std::getenv("VELMO_METRICS_URL");
    // Without an address the call succeeds but writes no "Sent" line, so the events remain unsent.
    if (!url || !url[0]) {
        return true;
    }
    const std::vector<std::string> events = m_pJournal->ReadUnsentEvents();
    std::string joined;
    for (const std::string & event : events) {
        joined += event + "\n";
    }
    std::string error;
    if (!MetricsUpload::Post(url, {{"AppID", m_AppId}, {"Version", m_Version}, {"Events", joined}}, error)) {
        // Only a "Sent" line clears events, so after a failure the next SendData posts them again
        // together with newer ones.
        m_pJournal->Append("SendFailed", {error});
        return false;
    }
    // The "Sent" line's one argument is the number of events posted.
    return m_pJournal->Append("Sent", {std::to_string(events.size())});
}

bool MetricsSession::Stop()
{
    if (!m_pJournal) {
        return false;
    }
    const bool written = m_pJournal->Append("Stop", {});
    m_pJournal.reset();
    return written;
}

} // namespace zyn::impl
