#pragma once

#include "engine/screens/Screen.h"
#include "engine/tobjects/TTiledImage.h"

#include <string>

namespace zyn::impl {

// A slide that is one picture, placed as the slide node describes.
class PureSlideScreen : public Screen {
public:
    // Throws when the picture cannot be loaded.
    PureSlideScreen(GameContext & context, SettingsNode & node, const std::string & picture);
    ~PureSlideScreen() override;

    bool IsTransparent() const override { return true; }
    void RenderScene() override;

    TTiledImage & GetImage() const { return *m_pImage; }

private:
    RefCounterPtr<TTiledImage> m_pImage;
};

} // namespace zyn::impl
