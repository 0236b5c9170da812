#pragma once

#include "engine/graphics/sprites/TiledSprite.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TParentObjectLink.h"

#include <string>

namespace zyn {

class Image;
class ImageTilesLoader;

// A picture of any size cut into tiles ("TTiledImage"). A "{lng}" source follows permanent
// language changes.
class TTiledImage : public TObject, public TParentObjectLink {
public:
    // The source is "Source{os}", which must not be empty.
    TTiledImage(Screen & screen, SettingsNode & node);
    // An empty source means "Source{os}"; image, when not null, is the decoded picture to cut.
    TTiledImage(Screen & screen, SettingsNode & node, const std::string & source, Image * image);
    ~TTiledImage() override;

    void UpdateLocalizedResources() override;
    RefCounterPtr<TObject> Clone() const override;
    void CalcScene(float) override {}
    void Render() override { m_pSprite->Render(); }
    Graphic * GetGraphic() const override { return m_pSprite.Get(); }
    TiledSprite * GetSprite() const { return m_pSprite.Get(); }

    bool IsParentEnabled() const override { return IsEnabled(); }
    bool IsParentInteractive() const override { return false; }
    void GetParentObjectRect(RectT<float> & rect) const override { rect = m_pSprite->GetPlacementRect(true); }

private:
    // The stored source, else "Source{os}"; throws when that is empty.
    std::string GetEffectiveSource() const;
    void Initialize(const SettingsNode & node, const ImageTilesLoader & loader);
    // Names "MaxTileSize" when its tile size (tileSize as read) cut the picture into so many
    // tiles that the sprite took larger ones.
    void NameTileSizeRaised(const SettingsNode & node, int tileSize) const;

    std::string m_Source;
    RefCounterPtr<TiledSprite> m_pSprite;
};

namespace impl {

class TTiledImageFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TTiledImage"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl

} // namespace zyn
