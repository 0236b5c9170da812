/*
 * Turns a slide node's "SlideSource" into a list of resolved picture names and builds one picture
 * screen per index on demand. Every picture slide counts as finished at once.
 */
#include "engine/standard_screens/PureSlideScreenLoader.h"

#include "engine/runtime/Exception.h"
#include "engine/standard_screens/LocalizedResourceName.h"
#include "engine/standard_screens/PureSlideScreen.h"

#include <utility>

namespace zyn::impl {
namespace {

// Whether the name resolved; only then is it appended.
bool AppendResolved(const std::string & name, std::vector<std::string> & out)
{
    // An empty result means the name has no variant for the current language and platform.
    std::string resolved = ResolveLocalizedName(name);
    if (resolved.empty()) {
        return false;
    }
    out.push_back(std::move(resolved));
    return true;
}

} // namespace

PureSlideScreenLoader::PureSlideScreenLoader(SettingsNode & node) : m_pNode(&node)
{
    const std::string source = node.GetString("SlideSource", std::string());
    if (source.empty()) {
        // An empty or missing "SlideSource" is rejected here.
        node.ThrowInvalidChildException("SlideSource");
    }
    // Example with source "Intro": "Intro" and "Intro0" are each added if they resolve, and
    // neither stops the scan; then "Intro1", "Intro2" and so on up to the first that does not
    // resolve.
    AppendResolved(source, m_Pictures);
    AppendResolved(source + "0", m_Pictures);
    for (unsigned number = 1; AppendResolved(source + std::to_string(number), m_Pictures); ++number) {
    }
}

bool PureSlideScreenLoader::LoadSlide(GameContext & context, unsigned index, ScreenRefCounterPtr<Screen> & out)
{
    // out is cleared first, so a failed load never leaves an earlier screen in it.
    out = nullptr;
    if (index >= m_Pictures.size()) {
        return false;
    }
    try {
        // The picture is loaded only now, when its slide is due.
        out = new PureSlideScreen(context, *m_pNode, m_Pictures[index]);
        return true;
    } catch (const Exception &) {
        // The exception wrote its log line; the show passes over the picture.
        return false;
    }
}

} // namespace zyn::impl
