#pragma once

#include "engine/graphics/sprites/PackedSprite.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TSpriteBase.h"
#include "engine/tobjects/TTiledImage.h"

#include <string>

namespace zyn {

// An image that the game data may deliver packed into shared atlas textures
// ("TPackedImage"): listed in the packed-image index ("AtlasSource", else the platform's
// default index), it is assembled from its atlases; otherwise it is a tiled image of its
// plain file. Only the plain file follows language changes.
class TPackedImage : public TSpriteBase {
public:
    // An empty source means "Source{os}".
    TPackedImage(Screen & screen, SettingsNode & node, const std::string & source);
    ~TPackedImage() override;

    void UpdateLocalizedResources() override;
    // Reads "Source{os}" again: a source given at construction does not carry over.
    RefCounterPtr<TObject> Clone() const override;
    RefCounterPtr<TPackedImage> Clone(const std::string & source) const;
    void CalcScene(float) override {}
    void Render() override { GetSprite()->Render(); }
    // The packed sprite, else the fallback's tiled sprite; never null.
    SpriteBase * GetSprite() const override;
    // Null for a packed image.
    TiledSprite * GetTiledSprite() const;
    PackedSprite * GetPackedSprite() const { return m_pPackedSprite.Get(); }
    // Whether the picture is neither packed nor a file of the data, so that the crossed
    // placeholder, whose size says nothing of the picture's, shows in its stead.
    bool IsPictureMissing() const;

private:
    void LoadSettings(const SettingsNode & node, PackedSprite & sprite) const;

    std::string m_Source;
    RefCounterPtr<PackedSprite> m_pPackedSprite;
    RefCounterPtr<TTiledImage> m_pFallback;
};

namespace impl {

class TPackedImageFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TPackedImage"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl

} // namespace zyn
