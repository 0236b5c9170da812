#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TSprite.h"

#include <string>

namespace zyn {

// One picture file, or one named sprite of the picture's atlas ("TImage"). A "{lng}" source
// follows permanent language changes.
class TImage : public TSprite {
public:
    // An empty source or sprite name is taken from "Source{os}" or "Sprite".
    TImage(Screen & screen, SettingsNode & node, const std::string & source, const std::string & spriteName);
    ~TImage() override;

    void UpdateLocalizedResources() override;
    // Built again from the settings with the stored source and sprite name.
    RefCounterPtr<TObject> Clone() const override;
    // Another source (empty: the stored one) and sprite name (empty: "Sprite").
    RefCounterPtr<TImage> Clone(const std::string & source, const std::string & spriteName) const;
    // A copy of the sprite as it is now; no settings are read.
    RefCounterPtr<TImage> Duplicate() const;
    void ReleaseSourceImage() { m_pSourceImage.Reset(); }
    Image * GetSourceImage() const { return m_pSourceImage.Get(); }

    void CalcScene(float) override {}
    void Render() override { m_pSprite->Render(); }
    Sprite * GetSprite() const override { return m_pSprite.Get(); }

    const std::string & GetSource() const { return m_Source; }
    const std::string & GetSpriteName() const { return m_SpriteName; }

private:
    // The duplicate of other.
    explicit TImage(const TImage & other);

    RefCounterPtr<Sprite> m_pSprite;
    std::string m_Source;
    std::string m_SpriteName;
    RefCounterPtr<Image> m_pSourceImage;
};

namespace impl {

class TImageFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TImage"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl

} // namespace zyn
