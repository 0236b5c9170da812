/*
 * Creates a tiled sprite from a picture source and reloads it when its source follows the
 * language. The source is either passed in or read from "Source{os}" each time it is needed.
 * GetEffectiveSource resolves it for the constructor, for the tile-size report and for reloading.
 * Initialize builds the TiledSprite from the tile-size settings, reports a "MaxTileSize" the
 * sprite had to raise, and then applies the node's appearance with the object's position censor.
 */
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
    // image is handed to the loader as given and may be null.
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
    // MaxTileSize defaults to 0 and MinTileSize to 256. The raw MaxTileSize is kept so it can be
    // compared with the tile size the sprite chose.
    const int tileSize = node.GetInt("MaxTileSize", 0);
    m_pSprite = new TiledSprite(GetScreen().GetRenderer(), loader, TSpriteBase::GetTextureTraits(node),
                                node.GetInt("MinTileSize", 256), tileSize, node.GetValue<bool>("KeepSourceImage", false));
    NameTileSizeRaised(node, tileSize);
    LoadSpriteAppearance(node, *m_pSprite, nullptr, GetPositionCensor());
}

void TTiledImage::NameTileSizeRaised(const SettingsNode & node, int tileSize) const
{
    const int used = m_pSprite->GetTileSize();
    // CheckTileSize gives the size the renderer accepts for the requested value; only a used size
    // larger than that is reported.
    if (used <= TiledSprite::CheckTileSize(GetScreen().GetRenderer(), tileSize)) {
        return;
    }
    // The report gives the expected value as "a tile size that cuts <source> (WxH) into at most
    // c_MostTiles tiles" and the outcome as "tiles of <used> pixels are used".
    node.ReportValueMistake("MaxTileSize", node.GetString("MaxTileSize", std::string()),
                            "a tile size that cuts " + GetEffectiveSource() + " (" +
                                std::to_string(m_pSprite->GetWidth()) + "x" + std::to_string(m_pSprite->GetHeight()) +
                                ") into at most " + std::to_string(TiledSprite::c_MostTiles) + " tiles",
                            "tiles of " + std::to_string(used) + " pixels are used");
}

void TTiledImage::UpdateLocalizedResources()
{
    const ResourceLocator locator(GetEffectiveSource());
    // Sources that do not follow the language leave the sprite untouched.
    if (!FollowsLanguage(locator)) {
        return;
    }
    RefCounterPtr<ImageTilesLoader> loader(new ImageTilesLoaderFromCache(GetScreen().GetGraphicFactory(), locator, nullptr));
    m_pSprite->SetImage(*loader);
}

RefCounterPtr<TObject> TTiledImage::Clone() const
{
    // An empty m_Source makes the clone read the node's source again. A stored source is passed
    // on, but the decoded image never is.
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
