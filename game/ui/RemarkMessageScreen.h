#pragma once

#include "engine/standard_screens/MessageScreen.h"

#include <string>

namespace TarnelCore {

// The speech bubble of a remark: a message without buttons whose description may place a
// face picture ("Placeholder/Face") and name the sound of its appearance
// ("CadiAppearEvent"). One template is built from the description; each remark shows in a
// new bubble made from the template's settings.
class RemarkMessageScreen : public zyn::MessageScreen {
public:
    // The template.
    RemarkMessageScreen(zyn::GameContext & context, zyn::ProgressInfo progress, const zyn::XmlPath & path);
    ~RemarkMessageScreen() override;

    // A bubble of the template showing text. An empty face shows none, an empty font keeps
    // the description's, an empty sound plays the template's appear sound. A font that cannot
    // be loaded is logged and left out: the line is still said.
    static zyn::RefCounterPtr<RemarkMessageScreen> Create(const std::string & face, const std::string & font,
                                                          const RemarkMessageScreen & prototype,
                                                          const std::string & text, const std::string & sound);

    const std::string & GetAppearSound() const { return m_AppearSound; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    bool IsHidden() const { return m_Hidden; }

    void RenderScene() override;

private:
    RemarkMessageScreen(const RemarkMessageScreen & prototype, const zyn::TScreenSettings & settings);

    void SetFont(const std::string & font);
    void AddFace(const std::string & face);

    std::string m_AppearSound;
    bool m_Hidden = false;
};

} // namespace TarnelCore
