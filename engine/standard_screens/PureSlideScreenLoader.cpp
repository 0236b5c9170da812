#include "engine/standard_screens/PureSlideScreenLoader.h"

#include "engine/runtime/Exception.h"
#include "engine/standard_screens/LocalizedResourceName.h"
#include "engine/standard_screens/PureSlideScreen.h"

namespace zyn::impl {
namespace {

void AppendResolved(const std::string & name, std::vector<std::string> & out)
{
    std::string resolved = ResolveLocalizedName(name);
    if (!resolved.empty()) {
        out.push_back(std::move(resolved));
    }
}

} // namespace

PureSlideScreenLoader::PureSlideScreenLoader(SettingsNode & node) : m_pNode(&node)
{
    const std::string source = node.GetString("SlideSource", std::string());
    if (source.empty()) {
        node.ThrowInvalidChildException("SlideSource");
    }
    AppendResolved(source, m_Pictures);
    AppendResolved(source + "0", m_Pictures);
    for (unsigned number = 1;; ++number) {
        const std::string resolved = ResolveLocalizedName(source + std::to_string(number));
        if (resolved.empty()) {
            break;
        }
        m_Pictures.push_back(resolved);
    }
}

bool PureSlideScreenLoader::LoadSlide(GameContext & context, unsigned index, ScreenRefCounterPtr<Screen> & out)
{
    out = nullptr;
    if (index >= m_Pictures.size()) {
        return false;
    }
    try {
        out = new PureSlideScreen(context, *m_pNode, m_Pictures[index]);
        return true;
    } catch (const Exception &) {
        // The exception wrote its log line; the show passes over the picture.
        return false;
    }
}

} // namespace zyn::impl
