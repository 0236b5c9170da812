/*
 * Builds the look of a button-like control from a settings node and serves the owner's set-up with
 * masks, sounds and a localization check. LoadButtonTheme reads counts, frame rate and looping
 * with a plain-then-prefixed lookup, loads one texture per state from images named by the source
 * key, the prefix and a suffix, and attaches the look's own hit mask. Without a source, the normal
 * look becomes a blank texture and a mask is required. LoadControlMask chooses between a "rect:"
 * size, a grey image, a fallback rectangle or null, and GetStateTexture resolves the missing state
 * textures at drawing time.
 */
#include "engine/controls/TButtonTheme.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageResourceLoader.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/GraphicCache.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/graphics/view/CoordParser.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsNode.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObjectKeys.h"
#include "engine/tobjects/TSpriteBase.h"
#include "engine/tobjects/TSound.h"

#include <cmath>

namespace zyn {

namespace impl {

TButtonTheme::TButtonTheme(Texture & normal, float frameRate, bool loop)
    : m_pNormal(&normal), m_FrameRate(frameRate), m_Loop(loop)
{
}

TButtonTheme::~TButtonTheme() = default;

Texture * TButtonTheme::GetStateTexture(e_TButtonState state) const
{
    // Computed once because it serves both as the mouse-over result and as the pressed fallback,
    // which gives pressed the chain pressed, then mouse-over, then normal.
    Texture * mouseOver = m_pMouseOver ? m_pMouseOver.Get() : m_pNormal.Get();
    switch (state) {
    case e_TButtonState::MouseOver:
    case e_TButtonState::Highlighted:
        return mouseOver;
    case e_TButtonState::Pressed:
    case e_TButtonState::Disappearing:
        return m_pPressed ? m_pPressed.Get() : mouseOver;
    case e_TButtonState::Grayed:
        return m_pGrayed ? m_pGrayed.Get() : m_pNormal.Get();
    // Normal and any state without its own case draw the normal texture.
    default:
        return m_pNormal.Get();
    }
}

} // namespace impl

namespace {

const char * const c_SourceKey = "Source{os}";

int RoundToInt(float value)
{
    // Rounds halves up: 2.5 gives 3, and -2.5 gives floor(-2.0) = -2.
    return static_cast<int>(std::floor(value + 0.5f));
}

// Keys read under their plain name and then under the prefixed one, which defaults to the first.
int GetPrefixedCount(const SettingsNode & node, const std::string & prefix, const std::string & key, int defaultValue)
{
    // The plain key's value is the default of the prefixed key: with "Frames{os}" = 4 and no
    // "_trueFrames{os}", prefix "_true" yields 4.
    const int plain = GetAtLeastOneInt(node, key, defaultValue);
    return GetAtLeastOneInt(node, prefix + key, plain);
}

template <class T>
T GetPrefixedValue(const SettingsNode & node, const std::string & prefix, const std::string & key, T defaultValue)
{
    const T plain = node.GetValue<T>(key, defaultValue);
    return node.GetValue<T>(prefix + key, plain);
}

// A fully transparent texture for looks that only have a hit area.
RefCounterPtr<Texture> CreateBlankTexture(Screen & screen, int traits, int frames)
{
    // One pixel per frame, so the texture can still be split into the requested count of frames;
    // zero-filled luminance and alpha leave nothing visible.
    RefCounterPtr<Image> image(new Image(frames, 1, e_PixelType::LuminanceAlpha));
    image->FillWithZeroes();
    RefCounterPtr<Texture> texture;
    screen.GetRenderer().GetGraphicFactory().CreateTexture(traits, *image, static_cast<unsigned>(frames), texture);
    return texture;
}

RefCounterPtr<Texture> CreateStateTexture(Screen & screen, int traits, const std::string & name, int frames)
{
    // Returns null when no such image loads; the grayed fallback and NameLookFrames depend on
    // that.
    return screen.GetGraphicFactory().CreateTextureEx(traits, ResourceLocator(name), nullptr,
                                                      static_cast<unsigned>(frames), false);
}

// Names a look's count of frames that its picture is too narrow for, with the key that gave
// it (the prefixed one where it is written).
void NameLookFrames(const SettingsNode & node, const std::string & prefix, const std::string & key,
                    const std::string & picture, const Texture * texture, int frames)
{
    if (!texture) {
        return;
    }
    // The third argument is set when the prefixed key is missing; the count then came from the
    // plain key, so the message names the plain key.
    bool plain = false;
    node.GetString(prefix + key, std::string(), &plain);
    NameFramesBeyondWidth(node, plain ? key : prefix + key, picture, *texture, frames);
}

} // namespace

RefCounterPtr<impl::TButtonTheme> LoadButtonTheme(const SettingsNode & node, const std::string & prefix,
                                                  Screen & screen)
{
    bool sourceAbsent = false;
    // Only a missing key counts as absent; a key present with an empty value still takes the
    // textured path.
    const std::string source = node.GetString(c_SourceKey, std::string(), &sourceAbsent);
    const int frames = GetPrefixedCount(node, prefix, "Frames{os}", 1);
    const float frameRate = GetPrefixedValue<float>(node, prefix, "FrameRate{os}", 0.0f);
    const bool loop = GetPrefixedValue<bool>(node, prefix, "Loop", true);
    // Blank areas are always kept, and compression is added only when "UseCompression" is true.
    const int traits = node.GetValue<bool>("UseCompression", false)
                           ? c_TextureLeaveBlankAreas | c_TextureUseCompression
                           : c_TextureLeaveBlankAreas;
    // Mouse-over defaults to the normal look's frame count, while pressed and grayed default to a
    // single frame.
    const int mouseOverFrames = GetPrefixedCount(node, prefix, "MouseoverFrames", frames);
    const int pressedFrames = GetPrefixedCount(node, prefix, "PressedFrames", 1);
    const int grayedFrames = GetPrefixedCount(node, prefix, "GrayedFrames", 1);

    // For example, source "btn" and prefix "_true" give the normal image "btn_true_s".
    const std::string base = source + prefix;
    RefCounterPtr<Texture> normal;
    if (!sourceAbsent) {
        screen.GetGraphicFactory().CreateTexture(traits, ResourceLocator(base + "_s"), static_cast<unsigned>(frames),
                                                 normal);
        NameLookFrames(node, prefix, "Frames{os}", base + "_s", normal.Get(), frames);
    }
    // Covers both a missing source and a normal image that failed to load, so the theme
    // constructor always receives a texture.
    if (!normal) {
        normal = CreateBlankTexture(screen, traits, frames);
    }
    RefCounterPtr<impl::TButtonTheme> theme(new impl::TButtonTheme(*normal, frameRate, loop));
    if (!sourceAbsent) {
        // A state image that fails to load leaves a null texture in the theme, and GetStateTexture
        // then falls back.
        const RefCounterPtr<Texture> mouseOver = CreateStateTexture(screen, traits, base + "_m", mouseOverFrames);
        NameLookFrames(node, prefix, "MouseoverFrames", base + "_m", mouseOver.Get(), mouseOverFrames);
        theme->SetMouseOverTexture(mouseOver.Get());
        const RefCounterPtr<Texture> pressed = CreateStateTexture(screen, traits, base + "_p", pressedFrames);
        NameLookFrames(node, prefix, "PressedFrames", base + "_p", pressed.Get(), pressedFrames);
        theme->SetPressedTexture(pressed.Get());
        std::string grayedName = base + "_g";
        RefCounterPtr<Texture> grayed = CreateStateTexture(screen, traits, grayedName, grayedFrames);
        // "_g" is tried before "_d"; grayedName follows the one actually used so that the frame
        // message names the right picture.
        if (!grayed) {
            grayedName = base + "_d";
            grayed = CreateStateTexture(screen, traits, grayedName, grayedFrames);
        }
        NameLookFrames(node, prefix, "GrayedFrames", grayedName, grayed.Get(), grayedFrames);
        theme->SetGrayedTexture(grayed.Get());
    }
    theme->SetFade(node.GetValue<bool>("Fade", true));
    // Sized by the normal frame; because onlyWhenExplicit is set, a look with neither a mask image
    // nor a mask position gets a null mask.
    theme->SetMask(
        LoadControlMask(normal->GetUserWidth(), normal->GetUserHeight(), node, prefix, true).Get());
    // A look with no source and no mask would be both invisible and impossible to hit, so the node
    // throws about its missing source key.
    if (sourceAbsent && !theme->GetMask()) {
        node.ThrowInvalidChildException(c_SourceKey);
    }
    return theme;
}

RefCounterPtr<impl::TControlMask> LoadControlMask(int width, int height, const SettingsNode & node,
                                                  const std::string & prefix, bool onlyWhenExplicit)
{
    PointT<float> position;
    // An empty string leaves the position at (0, 0), which the final fallback treats as no
    // position given.
    impl::CoordParser::ParseXYString(node.GetString(prefix + "MaskPosition{os}", std::string()), nullptr, &position);
    const int x = RoundToInt(position.x);
    const int y = RoundToInt(position.y);

    bool maskAbsent = false;
    std::string name = node.GetString(prefix + "SourceMask{os}", std::string(), &maskAbsent);
    if (maskAbsent) {
        // Only used when the prefixed mask key is absent; an explicitly written name, even an
        // empty one, is kept.
        name = node.GetExistingString(c_SourceKey) + prefix + "_mask";
    }
    if (name.compare(0, 5, "rect:") == 0) {
        PointT<float> size;
        impl::CoordParser::ParseXYString(name.substr(5), nullptr, &size);
        // The edges are rounded after adding: position (10.4, 0) with size (20.4, 5) gives left 10
        // and right RoundToInt(30.8) = 31.
        return new impl::TControlRectMask(x, y, RoundToInt(position.x + size.x), RoundToInt(position.y + size.y));
    }
    RefCounterPtr<Image> image;
    // The image mask uses the rounded offset; its constructor throws when the decompressed image
    // is not grey.
    if (ResourceLoader::Instance().Image().LoadImageEx(ResourceLocator(name), image)) {
        return new impl::TControlImageMask(*image, x, y);
    }
    // With onlyWhenExplicit false this branch is always taken, so LoadCoreMask never returns null.
    if (!onlyWhenExplicit || position.x != 0.0f || position.y != 0.0f) {
        return new impl::TControlRectMask(x, y, x + width, y + height);
    }
    return nullptr;
}

RefCounterPtr<impl::TControlMask> LoadCoreMask(const impl::TButtonTheme & theme, const SettingsNode & node)
{
    const Texture & normal = theme.GetNormalTexture();
    // Uses no prefix, so both looks of a check box share the same unprefixed mask keys.
    return LoadControlMask(normal.GetUserWidth(), normal.GetUserHeight(), node, std::string(), false);
}

void LoadButtonSounds(const SettingsNode & node, Screen & screen, RefCounterPtr<TSound> & mouseOver,
                      RefCounterPtr<TSound> & pressed)
{
    const auto load = [&](const char * key, RefCounterPtr<TSound> & out) {
        RefCounterPtr<SettingsNode> child;
        // An absent child clears any sound the caller passed in.
        out = node.GetChild(key, true, child) ? new TSound(screen, *child) : nullptr;
    };
    load("SoundMouseover", mouseOver);
    load("SoundPressed", pressed);
}

bool IsLocalizedSource(const SettingsNode & node)
{
    const std::string source = node.GetString(c_SourceKey, std::string());
    // An empty or absent source never counts as localized.
    return !source.empty() && ResourceLocator(source).IsLocalized();
}

} // namespace zyn
