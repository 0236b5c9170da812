#pragma once

#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteBase.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TParentObjectLink.h"

#include <string>

namespace zyn {

class Image;

// The base of the objects that show one sprite-like picture. It reads the sprite keys and
// the texture traits and reloads a localised texture into an existing sprite.
class TSpriteBase : public TObject, public TParentObjectLink {
public:
    TSpriteBase(Screen & screen, SettingsNode & node) : TObject(screen, node) {}

    virtual SpriteBase * GetSprite() const = 0;
    Graphic * GetGraphic() const override { return GetSprite(); }

    bool IsParentEnabled() const override { return IsEnabled(); }
    bool IsParentInteractive() const override { return false; }
    void GetParentObjectRect(RectT<float> & rect) const override;

    // "UseCompression", "LeaveBlankAreas" and "WithOpaqueMask" as texture trait bits.
    static int GetTextureTraits(const SettingsNode & node);

protected:
    // An empty source or sprite name is filled in from "Source{os}" and "Sprite"; a source
    // that stays empty throws. The texture is made (a missing picture as the placeholder),
    // the sprite made into out and the appearance keys applied. image, when not null,
    // receives the decoded picture while "KeepSourceImage" is true, else it is emptied.
    void CreateSprite(const SettingsNode & node, std::string & source, std::string & spriteName,
                      RefCounterPtr<Sprite> & out, RefCounterPtr<Image> * image) const;
    // Points the sprite at the current language's texture when the source is a relative
    // locator with "{lng}"; placement and appearance stay.
    void UpdateSpriteLocalization(const SettingsNode & node, const std::string & source, const std::string & spriteName,
                                  Sprite & sprite) const;
};

// Applies the appearance keys that every sprite-like object reads, in their order:
// "Interpolate", "StartFrame" (only when framed is given: the frame of that sprite), the
// placement keys with the sprite's size, the position censor, "Color", "Alpha",
// "Scale{os}", "RotationCenter", "RotateAngle" and "AlphaBlending".
void LoadSpriteAppearance(const SettingsNode & node, SpriteBase & sprite, Sprite * framed,
                          const PositionCensor * censor);

// The source's texture and frame rectangles of a named sprite of its atlas; both stay all
// zero (the whole texture) when the name is empty or the atlas lacks it, which is named in
// the log with the key "Sprite" of the object's settings (node).
void GetAtlasSpriteRects(const SettingsNode & node, const std::string & source, const std::string & spriteName,
                         RectT<int> & textureRect, RectT<int> & frameRect);

// Names the count of frames at the key when the texture made of source has fewer pieces: a
// picture narrower than the count is laid out as one frame.
void NameFramesBeyondWidth(const SettingsNode & node, const XmlPath & key, const std::string & source,
                           const Texture & texture, int frames);

// Whether a picture's locator names another file in each language: relative, with "{lng}".
bool FollowsLanguage(const ResourceLocator & locator);

// Clears the placement's censor when it is still censor.
void ReleasePositionCensor(Graphic * graphic, const PositionCensor * censor);

} // namespace zyn
