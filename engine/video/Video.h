#pragma once

#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/RandomAccessStream.h"
#include "engine/shell/Window.h"
#include "engine/video/AudioRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zyn {

namespace impl {
class OggMovie;
}

class Renderer;

// Plays an Ogg movie of Theora pictures and optional Vorbis sound. A clock on the engine's
// system time drives it: each CalcScene decodes the pictures that are due, passing over
// those already late, and shows only the newest; the sound goes to the audio output in
// one-second chunks that Render hands over. At the end of both streams it stops and, when
// looping, starts again.
class Video : public Graphic, public WindowEventSink {
public:
    // luminance asks for one-byte grey pictures, else RGBX8; a renderer that holds
    // neither gets pictures in its own texture format.
    Video(Renderer & renderer, bool luminance);
    ~Video() override;
    Video(const Video &) = delete;
    Video & operator=(const Video &) = delete;

    // Throw "Error loading video: ..." when the movie cannot be had or read; the video is
    // then empty.
    void LoadMovieResource(const ResourceLocator & locator);
    void LoadMovieFile(const std::string & path);

    // Without a movie only the loop flag is kept.
    void Play(bool loop);
    void TogglePause();
    // Back to the start, not playing; the clock's running state stays.
    void Stop();
    bool IsPlaying() const { return m_Playing; }

    // Freeze and restart the clock (and the sound) whatever the playing state.
    void StopTimer();
    void ResumeTimer();

    void CalcScene();
    void Render();

    Sprite * GetSprite() const { return m_pSprite.Get(); }
    AudioRenderer * GetAudioRenderer() const { return m_pAudio.Get(); }
    // Scales the picture to size; nothing when a coordinate is -1 or no movie is loaded.
    void SetMovieSize(const PointT<int> & size);
    void SetAudioVolume(float volume);
    float GetAudioVolume() const;
    // The frame number of the current picture; -1 before the first.
    std::int64_t GetFrameIndex() const;
    void ForwardToFrame(std::int64_t frame);
    float GetClock() const { return m_Clock; }
    void GetPerformanceInfo(int * pictures, float * conversionRate, float * uploadRate) const;

    ObjectZPosition GetZPosition() const override;
    const RectPlacement & Placement() const override;
    RectPlacement & Placement() override;
    RectT<float> GetPlacementRect(bool full) const override;

    void OnWindowActivityChanged(Window & window) override;

private:
    void LoadMovie(InputRandomAccessStream & stream);
    void CreatePicture();
    void ReleaseMovie();
    // Decodes the pictures due by the clock and shows the newest; true at the end.
    bool AdvancePictures();
    // Prepares the next sound chunk; true at the end of the sound.
    bool AdvanceSound();
    void ResetPlayback();
    // Where playback stands now, by the running clock.
    float ClockNow() const;
    // Runs the clock while playing unless the owner's screen or the window holds it, and pauses or
    // resumes the sound with it.
    void UpdateTimer();

    RefCounterPtr<Renderer> m_pRenderer;
    Window * m_pWindow = nullptr;
    std::unique_ptr<impl::OggMovie> m_pMovie;
    RefCounterPtr<Image> m_pImage;
    RefCounterPtr<Sprite> m_pSprite;
    RefCounterPtr<AudioRenderer> m_pAudio;
    e_PixelType m_PictureType;
    bool m_Playing = false;
    bool m_Loop = false;
    double m_TimerStart;
    float m_Clock = 0.0f;
    float m_ClockOffset = 0.0f;
    bool m_TimerRunning = false;
    // Kept apart, so that one's resumption does not undo the other's pause. Only the
    // window's changes of activity count: a window that never had the focus plays.
    bool m_ScreenStopped = false;
    bool m_WindowActive = true;
    float m_LastPictureTime = -1.0f;
    double m_ChunkStart = 0.0;
    double m_ChunkDuration = 0.0;
    unsigned m_ChunkSampleCount = 0;
    bool m_ChunkPending = false;
    std::vector<std::int16_t> m_ChunkBuffer;
    int m_PicturesShown = 0;
    double m_ConversionTime = 0.0;
    double m_UploadTime = 0.0;
};

} // namespace zyn
