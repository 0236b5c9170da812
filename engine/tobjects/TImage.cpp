/*
 * Creates image objects whose sprite comes from CreateSprite using the node, source and sprite
 * name. It offers three ways to get another image: rebuild from the settings, rebuild with another
 * source, or copy the live sprite.
 */
#include "engine/tobjects/TImage.h"

namespace zyn {

TImage::TImage(Screen & screen, SettingsNode & node, const std::string & source, const std::string & spriteName)
    : TSprite(screen, node), m_Source(source), m_SpriteName(spriteName)
{
    CreateSprite(node, m_Source, m_SpriteName, m_pSprite, &m_pSourceImage);
}

TImage::TImage(const TImage & other)
    : VirtualRefCounter(),
      TSprite(other.GetScreen(), other.GetObjectNode()),
      m_pSprite(new Sprite(*other.m_pSprite)),
      m_Source(other.m_Source),
      m_SpriteName(other.m_SpriteName)
{
    // The copied sprite gets this object's position censor, the same one the destructor releases.
    m_pSprite->Placement().SetPositionCensor(GetPositionCensor());
}

TImage::~TImage()
{
    ReleasePositionCensor(m_pSprite.Get(), GetPositionCensor());
}

void TImage::UpdateLocalizedResources()
{
    UpdateSpriteLocalization(GetObjectNode(), m_Source, m_SpriteName, *m_pSprite);
}

RefCounterPtr<TObject> TImage::Clone() const
{
    return new TImage(GetScreen(), GetObjectNode(), m_Source, m_SpriteName);
}

RefCounterPtr<TImage> TImage::Clone(const std::string & source, const std::string & spriteName) const
{
    return new TImage(GetScreen(), GetObjectNode(), source.empty() ? m_Source : source, spriteName);
}

RefCounterPtr<TImage> TImage::Duplicate() const
{
    // Uses the private copy constructor, which copies the sprite but leaves the source image
    // empty.
    return new TImage(*this);
}

void impl::TImageFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                 RefCounterPtr<TObjectBase> & out) const
{
    out = new TImage(screen, node, std::string(), std::string());
}

} // namespace zyn
