/*
 * Hands out the built-in screens from a cache per manager. GetScreen checks the type's range,
 * builds the message popup on first request when its settings node exists, and returns the cached
 * screen afterwards. ClearCachedScreens drops every cached screen, so the next request builds it
 * anew.
 */
#include "engine/screens/StandardScreens.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/screens/MessageScreen.h"
#include "engine/screens/ScreenManager.h"

namespace zyn {
namespace {

const char * const c_MessagePath = "framework/Popups/Message";

} // namespace

bool StandardScreens::GetScreen(e_StandardScreenType type, ScreenRefCounterPtr<Screen> & out)
{
    const int index = static_cast<int>(type);
    if (index < 0 || index >= c_StandardScreenTypeCount) {
        return false;
    }
    ScreenRefCounterPtr<Screen> & cached = m_Cache[static_cast<std::size_t>(index)];
    if (!cached) {
        RefCounterPtr<SettingsNode> node;
        // Every type except Message is refused here, and so is a Message without its settings
        // node. Nothing is cached in either case, so each later request looks again and writes
        // another log line.
        if (type != e_StandardScreenType::Message ||
            !ResourceLoader::Instance().Settings().GetSettingsNodeEx(XmlPath(c_MessagePath), node)) {
            WriteFrameworkRecord(e_LogRecord::Info,
                "Standard screen " + std::to_string(index) + " has no description and is not shown.");
            return false;
        }
        cached = new MessageScreen(m_Manager.GetContext(), ProgressInfo::NoProgress(), XmlPath(c_MessagePath), nullptr);
    }
    // The caller gets its own counted holder of the cached screen.
    out = cached.Get();
    return true;
}

void StandardScreens::ClearCachedScreens()
{
    for (ScreenRefCounterPtr<Screen> & screen : m_Cache) {
        screen = nullptr;
    }
}

} // namespace zyn
