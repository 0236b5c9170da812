#include "engine/tobjects/TTiledImage.h"

#include "engine/graphics/sprites/ImageTilesLoaderFromCache.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TSpriteBase.h"

namespace zyn {

// Built from the settings alone, the object stores no source: a clone reads it again.
TTiledImage::TTiledImage(Screen & screen, SettingsNode & node) : TTiledImage(screen, node, std::string(), nullptr) {}

TTiledImage::TTiledImage(Screen & screen, SettingsNode & node, const std::string & source, Image * image)
    : TObject(screen, node), m_Source(source)
{
    RefCounterPtr<ImageTilesLoader> loader(
        new ImageTilesLoaderFromCache(screen.GetGraphicFactory(), ResourceLocator(GetEffectiveSource()), image));
    Initialize(node, *loader);
}

TTiledImage::~TTiledImage()
{
    ReleasePositionCensor(m_pSprite.Get(), GetPositionCensor());
}

std::string TTiledImage::GetEffectiveSource() const
{
    if (!m_Source.empty()) {
        return m_Source;
    }
    const std::string source = GetObjectNode().GetString("Source{os}", std::string());
    if (source.empty()) {
        GetObjectNode().ThrowInvalidChildException("Source{os}");
    }
    return source;
}

void TTiledImage::Initialize(const SettingsNode & node, const ImageTilesLoader & loader)
{
    m_pSprite = new TiledSprite(GetScreen().GetRenderer(), loader, TSpriteBase::GetTextureTraits(node),
                                node.GetInt("MinTileSize", 256), node.GetInt("MaxTileSize", 0),
                                node.GetValue<bool>("KeepSourceImage", false));
    LoadSpriteAppearance(node, *m_pSprite, nullptr, GetPositionCensor());
}

void TTiledImage::UpdateLocalizedResources()
{
    const ResourceLocator locator(GetEffectiveSource());
    if (!FollowsLanguage(locator)) {
        return;
    }
    RefCounterPtr<ImageTilesLoader> loader(new ImageTilesLoaderFromCache(GetScreen().GetGraphicFactory(), locator, nullptr));
    m_pSprite->SetImage(*loader);
}

RefCounterPtr<TObject> TTiledImage::Clone() const
{
    if (m_Source.empty()) {
        return new TTiledImage(GetScreen(), GetObjectNode());
    }
    return new TTiledImage(GetScreen(), GetObjectNode(), m_Source, nullptr);
}

void impl::TTiledImageFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                      RefCounterPtr<TObjectBase> & out) const
{
    out = new TTiledImage(screen, node);
}

} // namespace zyn
