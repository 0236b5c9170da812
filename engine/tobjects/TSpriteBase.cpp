/*
 * Shared sprite-loading helpers. CreateSprite resolves the source and sprite name, looks up the
 * atlas rectangles, makes the texture with its frame count, reports a picture too narrow for those
 * frames, builds the Sprite and applies the appearance keys. UpdateSpriteLocalization repeats the
 * texture steps for localised sources and swaps the texture into the existing sprite. Atlas and
 * frame problems are reported as data mistakes and fall back to the whole picture instead of
 * throwing.
 */
#include "engine/tobjects/TSpriteBase.h"

#include "engine/graphics/sprites/AtlasResourceLoader.h"
#include "engine/graphics/sprites/GraphicCache.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/graphics/view/CoordParser.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObjectKeys.h"
#include "engine/tobjects/TObjectPlacement.h"

#include <algorithm>

namespace zyn {

void TSpriteBase::GetParentObjectRect(RectT<float> & rect) const
{
    // Children are measured against the graphic's full placement rectangle.
    rect = GetGraphic()->GetPlacementRect(true);
}

int TSpriteBase::GetTextureTraits(const SettingsNode & node)
{
    return MakeTextureTraits(node.GetValue<bool>("UseCompression", false), node.GetValue<bool>("LeaveBlankAreas", false),
                             node.GetValue<bool>("WithOpaqueMask", false));
}

void TSpriteBase::CreateSprite(const SettingsNode & node, std::string & source, std::string & spriteName,
                               RefCounterPtr<Sprite> & out, RefCounterPtr<Image> * image) const
{
    // The strings are in-out: the caller keeps the resolved values, so later localisation updates
    // use the same source and name.
    if (source.empty()) {
        source = node.GetString("Source{os}", std::string());
        if (source.empty()) {
            node.ThrowInvalidChildException("Source{os}");
        }
    }
    if (spriteName.empty()) {
        spriteName = node.GetString("Sprite", std::string());
    }
    RectT<int> textureRect;
    RectT<int> frameRect;
    GetAtlasSpriteRects(node, source, spriteName, textureRect, frameRect);

    const int frames = GetAtLeastOneInt(node, "Frames{os}", 1);
    RefCounterPtr<Texture> texture = GetScreen().GetGraphicFactory().CreateTextureEx(
        GetTextureTraits(node), ResourceLocator(source), image, static_cast<unsigned>(frames), true);
    NameFramesBeyondWidth(node, "Frames{os}", source, *texture, frames);
    // With a non-null image, the decoded picture is dropped unless "KeepSourceImage" is set.
    if (image && !node.GetValue<bool>("KeepSourceImage", false)) {
        image->Reset();
    }
    out = new Sprite(GetScreen().GetRenderer(), *texture, textureRect, frameRect);
    // The sprite is passed again as the framed one, so "StartFrame" applies.
    LoadSpriteAppearance(node, *out, out.Get(), GetPositionCensor());
}

void TSpriteBase::UpdateSpriteLocalization(const SettingsNode & node, const std::string & source,
                                           const std::string & spriteName, Sprite & sprite) const
{
    // With no source, nothing is reloaded.
    if (source.empty()) {
        return;
    }
    const ResourceLocator locator(source);
    if (!FollowsLanguage(locator)) {
        return;
    }
    RectT<int> textureRect;
    RectT<int> frameRect;
    GetAtlasSpriteRects(node, source, spriteName, textureRect, frameRect);
    const int frames = GetAtLeastOneInt(node, "Frames{os}", 1);
    RefCounterPtr<Texture> texture;
    GetScreen().GetGraphicFactory().CreateTexture(GetTextureTraits(node), locator, static_cast<unsigned>(frames),
                                                  texture);
    NameFramesBeyondWidth(node, "Frames{os}", source, *texture, frames);
    sprite.SetTexture(*texture, textureRect, frameRect);
}

void LoadSpriteAppearance(const SettingsNode & node, SpriteBase & sprite, Sprite * framed,
                          const PositionCensor * censor)
{
    sprite.SetInterpolation(node.GetValue<bool>("Interpolate", true) ? e_Interpolation::Linear
                                                                     : e_Interpolation::Nearest);
    if (framed) {
        // Converts the 1-based key to a 0-based frame: 3 gives 2, and anything below 1 (for
        // example 0.5) gives frame 0.
        framed->SetFrame(std::max(node.GetFloat("StartFrame", 1.0f), 1.0f) - 1.0f);
    }
    LoadRectPlacement(node, sprite.Placement(), static_cast<float>(sprite.GetWidth()),
                      static_cast<float>(sprite.GetHeight()));
    ChangePlacementCenter(node, sprite);
    sprite.Placement().SetPositionCensor(censor);

    sprite.SetColor(node.GetValue<Color>("Color", Color::White()), e_EnvColorMode::Multiply);
    sprite.SetAlpha(node.GetFloat("Alpha", 1.0f), e_ValueTerm::Term0);
    PointT<float> scale;
    impl::CoordParser::ParseScaleString(node.GetString("Scale{os}", std::string()), scale);
    sprite.SetScaling(scale.x, scale.y, e_ValueTerm::Term0);
    PointT<float> rotationCenter;
    // Text that does not parse falls back to the centre (0.5, 0.5).
    if (!impl::CoordParser::ParseSTString(node.GetString("RotationCenter", "center"), rotationCenter)) {
        rotationCenter = PointT<float>(0.5f, 0.5f);
    }
    sprite.SetRotationCenter(rotationCenter.x, rotationCenter.y);
    sprite.SetRotationAngle(node.GetFloat("RotateAngle", 0.0f), e_ValueTerm::Term0);
    const bool blending = node.GetValue<bool>("AlphaBlending", true);
    // With blending off, the blend operation is None and the factors are unused.
    sprite.SetDrawBlendMode(blending ? e_BlendOp::Add : e_BlendOp::None, e_Blend::SrcAlpha, e_Blend::InvSrcAlpha);
}

void GetAtlasSpriteRects(const SettingsNode & node, const std::string & source, const std::string & spriteName,
                         RectT<int> & textureRect, RectT<int> & frameRect)
{
    // Cleared up front so the early return and every failure below leave both rectangles all zero.
    textureRect = RectT<int>();
    frameRect = RectT<int>();
    if (spriteName.empty()) {
        return;
    }
    try {
        RefCounterPtr<SpriteAtlas> atlas;
        ResourceLoader::Instance().Atlas().GetSpriteAtlas(source, atlas);
        // An unknown name resets both rectangles, since a failed lookup may have written to them.
        if (!atlas->GetSpriteRects(spriteName, textureRect, frameRect)) {
            textureRect = RectT<int>();
            frameRect = RectT<int>();
            DataMistakes::Report(node.Where("Sprite") + ": Sprite holds '" + spriteName + "', which the atlas of " +
                                 source + " does not name; the picture is shown whole.");
        }
    } catch (const Exception &) {
        // A picture without an atlas is shown whole, like a name its atlas lacks.
        DataMistakes::Report(node.Where("Sprite") + ": Sprite holds '" + spriteName + "', but " + source +
                             " has no atlas that reads; the picture is shown whole.");
    }
}

void NameFramesBeyondWidth(const SettingsNode & node, const XmlPath & key, const std::string & source,
                           const Texture & texture, int frames)
{
    // Silent when the texture holds enough pieces; for example, 4 frames over a 1-piece texture is
    // reported.
    if (texture.GetPieceCount() >= static_cast<unsigned>(frames)) {
        return;
    }
    node.ReportValueMistake(key, node.GetString(key, std::string()),
                            "a number of frames that the " + std::to_string(texture.GetUserWidth()) +
                                " pixels across " + source + " hold",
                            "the picture is shown as one frame");
}

bool FollowsLanguage(const ResourceLocator & locator)
{
    // An absolute path never follows the language, even with "{lng}" in it.
    return !locator.IsAbsolutePath() && locator.IsLocalized();
}

void ReleasePositionCensor(Graphic * graphic, const PositionCensor * censor)
{
    // Cleared only while it is still this censor, so a censor set later by another owner is kept.
    if (graphic && graphic->Placement().GetPositionCensor() == censor) {
        graphic->Placement().SetPositionCensor(nullptr);
    }
}

} // namespace zyn
