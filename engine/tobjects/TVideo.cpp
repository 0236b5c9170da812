/*
 * Plays the movie named by "Source{os}" as a screen object. It registers as a screen event sink,
 * so the movie clock stops and resumes as the screen deactivates and activates. The constructor
 * loads the movie, applies the requested size and the sprite's placement, then adjusts the size to
 * keep the aspect and/or fit the screen, and finally starts playback. The destructor removes the
 * sink from the same screen it was added to.
 */
#include "engine/tobjects/TVideo.h"

#include "engine/graphics/view/RectFunctions.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObjectPlacement.h"
#include "engine/tobjects/TSpriteBase.h"

#include <cmath>

namespace zyn {

TVideo::TVideo(Screen & screen, SettingsNode & node)
    : TObject(screen, node), m_pVideo(new Video(screen.GetRenderer(), node.GetValue<bool>("Luminance", false)))
{
    const std::string source = node.GetString("Source{os}", std::string());
    if (source.empty()) {
        node.ThrowInvalidChildException("Source{os}");
    }
    m_KeepAspectRatio = node.GetValue<bool>("KeepAspectRatio", true);
    m_FitToScreen = node.GetValue<bool>("FitToScreen", false);
    m_pVideo->LoadMovieResource(ResourceLocator(source));
    // Both sizes default to -1 and reach SetMovieSize unchanged.
    const int height = node.GetInt("Height{os}", -1);
    const int width = node.GetInt("Width{os}", -1);
    m_pVideo->SetMovieSize(PointT<int>(width, height));
    // Placement and size adjustment happen only when the Video supplies a sprite.
    if (Sprite * sprite = m_pVideo->GetSprite()) {
        LoadRectPlacement(node, sprite->Placement());
        ChangePlacementCenter(node, *sprite);
        sprite->Placement().SetPositionCensor(GetPositionCensor());
        AdjustMovieSize();
    }
    const float volume = node.GetFloat("AudioVolume", -1.0f);
    // -1 marks an unset volume; any other value, including 0, is applied.
    if (volume != -1.0f) {
        m_pVideo->SetAudioVolume(volume);
    }
    m_pVideo->Play(node.GetValue<bool>("Loop", false));
    // Playback starts even on an inactive screen, but its timer stops at once until
    // OnScreenActivate resumes it.
    if (!screen.IsActive()) {
        m_pVideo->StopTimer();
    }
    screen.GetEvents().AddSink(*this);
}

TVideo::~TVideo()
{
    GetScreen().GetEvents().RemoveSink(*this);
    ReleasePositionCensor(m_pVideo->GetSprite(), GetPositionCensor());
}

void TVideo::FitMovieInto(const RectT<float> & box, const PointT<float> & size)
{
    const auto usable = [](float value) { return std::isfinite(value) && value > 0.0f; };
    if (!usable(box.GetWidth()) || !usable(box.GetHeight()) || !usable(size.x) || !usable(size.y)) {
        return;
    }
    const RectT<float> fitted = FitRectKeepingAspect(box, size.x, size.y);
    if (!usable(fitted.GetWidth()) || !usable(fitted.GetHeight())) {
        return;
    }
    // The fitted size is truncated to whole pixels: a 1920x1080 movie in an 800x800 box becomes
    // 800x450.
    m_pVideo->SetMovieSize(PointT<int>(static_cast<int>(fitted.GetWidth()), static_cast<int>(fitted.GetHeight())));
}

void TVideo::AdjustMovieSize()
{
    Sprite & sprite = *m_pVideo->GetSprite();
    // Both steps can run. The screen fit starts from the scaled rectangle that the aspect fit left
    // behind.
    if (m_KeepAspectRatio) {
        FitMovieInto(sprite.GetScaledRect(false),
                     PointT<float>(static_cast<float>(sprite.GetWidth()), static_cast<float>(sprite.GetHeight())));
    }
    if (m_FitToScreen) {
        RectT<float> screenRect;
        GetScreen().GetScreenRect(screenRect);
        const RectT<float> scaled = sprite.GetScaledRect(false);
        FitMovieInto(screenRect, PointT<float>(scaled.GetWidth(), scaled.GetHeight()));
    }
}

void TVideo::UpdateLocalizedResources()
{
    // The source is read from the node again, and only a locator that follows the language reloads
    // the movie.
    const ResourceLocator locator(GetObjectNode().GetString("Source{os}", std::string()));
    if (FollowsLanguage(locator)) {
        m_pVideo->LoadMovieResource(locator);
    }
}

RefCounterPtr<TObject> TVideo::Clone() const
{
    // The clone is a fresh object from the same node, so it loads and starts the movie again and
    // registers its own sink.
    return new TVideo(GetScreen(), GetObjectNode());
}

void impl::TVideoFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                 RefCounterPtr<TObjectBase> & out) const
{
    out = new TVideo(screen, node);
}

} // namespace zyn
