/*
 * Shows one picture as a transparent slide screen, loaded and placed from the slide node's
 * settings.
 */
#include "engine/standard_screens/PureSlideScreen.h"

namespace zyn::impl {

PureSlideScreen::PureSlideScreen(GameContext & context, SettingsNode & node, const std::string & picture)
    : Screen(context)
{
    m_pImage = new TTiledImage(*this, node, picture, nullptr);
}

PureSlideScreen::~PureSlideScreen() = default;

void PureSlideScreen::RenderScene()
{
    // The screen's depth is stamped before its picture is drawn.
    StampZPosition();
    m_pImage->Render();
}

} // namespace zyn::impl
