#pragma once

#include "engine/screens/ScreenEventSink.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/video/Video.h"

namespace zyn {

// An Ogg movie in a screen ("TVideo"), sized to its box, the screen or its own size. Its
// clock runs only while the screen is active.
class TVideo : public TObject, public ScreenEventSink {
public:
    // Throws when "Source{os}" is empty or the movie cannot be loaded.
    TVideo(Screen & screen, SettingsNode & node);
    ~TVideo() override;

    void UpdateLocalizedResources() override;
    RefCounterPtr<TObject> Clone() const override;
    void CalcScene(float) override { m_pVideo->CalcScene(); }
    void Render() override { m_pVideo->Render(); }
    Graphic * GetGraphic() const override { return m_pVideo.Get(); }

    Video & GetVideo() const { return *m_pVideo; }

    void OnScreenActivate(Screen &) override { m_pVideo->ResumeTimer(); }
    void OnScreenDeactivate(Screen &) override { m_pVideo->StopTimer(); }

private:
    void AdjustMovieSize();
    // Scales the movie to the size fitted into box keeping the movie's aspect; nothing when
    // the box or the movie has no finite positive size.
    void FitMovieInto(const RectT<float> & box, const PointT<float> & size);

    RefCounterPtr<Video> m_pVideo;
    bool m_KeepAspectRatio = true;
    bool m_FitToScreen = false;
};

namespace impl {

class TVideoFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TVideo"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl

} // namespace zyn
