/*
 * Wraps an OggMovie in a drawable that keeps pictures and sound in step with a clock. Loading
 * builds the movie, a sprite backed by a texture of the picture's size and, when the movie has
 * sound, an audio renderer with a chunk buffer. The clock is the graphics time since m_TimerStart
 * plus m_ClockOffset, which collects the time run before each pause; UpdateTimer starts and stops
 * it from the playing, screen and window flags. CalcScene sets the clock, decodes due pictures
 * into the image and texture and prepares the next sound chunk. Render draws the sprite and hands
 * the pending chunk to the audio renderer, trying again each frame until it is accepted.
 */
#include "engine/video/Video.h"

#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/timing/GraphicsTime.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"
#include "engine/video/OggMovie.h"
#include "engine/video/TheoraDecoder.h"
#include "engine/video/VorbisDecoder.h"

namespace zyn {

namespace {

const char * const c_DecodeFailed = "Error loading video: failed to decode source file.";

} // namespace

// When the renderer's window is not a Window, m_pWindow is null and no window activity changes are
// received.
Video::Video(Renderer & renderer, bool luminance)
    : m_pRenderer(&renderer),
      m_pWindow(dynamic_cast<Window *>(&renderer.GetWindow())),
      m_PictureType(luminance ? e_PixelType::Luminance : e_PixelType::RGBX8),
      m_TimerStart(GetGraphicsTime())
{
    if (m_pWindow) {
        m_pWindow->AddSink(*this);
    }
}

Video::~Video()
{
    if (m_pWindow) {
        // The sink is removed before the movie is released, so the window no longer calls into a
        // video being torn down.
        m_pWindow->RemoveSink(*this);
    }
    ReleaseMovie();
}

void Video::ReleaseMovie()
{
    m_pMovie.reset();
    m_pAudio = nullptr;
    m_ChunkBuffer.clear();
    // shrink_to_fit returns the chunk buffer's memory, not just its contents.
    m_ChunkBuffer.shrink_to_fit();
    m_pSprite = nullptr;
    m_pImage = nullptr;
}

void Video::LoadMovieResource(const ResourceLocator & locator)
{
    RefCounterPtr<InputRandomAccessStream> stream;
    if (!ResourceLoader::Instance().Data().OpenRandomAccessDataStream(locator, stream) || !stream) {
        // The old movie is released first, so a missing file leaves the video empty.
        ReleaseMovie();
        ExceptionStream() << "Error loading video: source file is not found." << ExceptionStreamEnd;
    }
    LoadMovie(*stream);
}

void Video::LoadMovieFile(const std::string & path)
{
    RefCounterPtr<InputRandomAccessStream> stream;
    FileSystem::Instance().OpenInputStream(path, stream);
    LoadMovie(*stream);
}

void Video::LoadMovie(InputRandomAccessStream & stream)
{
    ReleaseMovie();
    try {
        m_pMovie = std::make_unique<impl::OggMovie>();
        m_pMovie->Attach(stream);
        // Open must succeed before the Theora stream can be asked for; CreatePicture relies on
        // that stream being present.
        if (!m_pMovie->Open()) {
            ExceptionStream() << c_DecodeFailed << ExceptionStreamEnd;
        }
        if (!m_pMovie->GetTheora()) {
            ExceptionStream() << "Error loading video: failed to obtain frame size." << ExceptionStreamEnd;
        }
        CreatePicture();
        if (const impl::VorbisDecoder * vorbis = m_pMovie->GetVorbis()) {
            const AudioParameters & parameters = vorbis->GetAudioParameters();
            m_pAudio = new AudioRenderer(parameters);
            // The chunk buffer holds one audio buffer's worth of samples, which TakeAudio fills.
            m_ChunkBuffer.assign(static_cast<std::size_t>(parameters.bufferSize), 0);
        }
    } catch (const Exception &) {
        // A failure after any step releases whatever was built, then rethrows to the caller.
        ReleaseMovie();
        throw;
    }
    ResetPlayback();
    m_ClockOffset = 0.0f;
    // Marking the timer stopped makes UpdateTimer start it afresh (with the new sound) when still
    // playing, instead of adding the old movie's running time to the offset.
    m_TimerRunning = false;
    UpdateTimer();
}

void Video::CreatePicture()
{
    const impl::TheoraDecoder & theora = *m_pMovie->GetTheora();
    const int width = theora.GetWidth();
    const int height = theora.GetHeight();
    GraphicFactory & factory = m_pRenderer->GetGraphicFactory();
    const unsigned largest = factory.GetMaxTextureSize();
    // Pictures larger than the renderer's largest texture in either direction are refused as
    // undecodable.
    if (static_cast<unsigned>(width) > largest || static_cast<unsigned>(height) > largest) {
        ExceptionStream() << c_DecodeFailed << ExceptionStreamEnd;
    }
    m_pImage = new Image(width, height, m_PictureType);
    RefCounterPtr<Texture> texture;
    factory.CreateTexture(0, *m_pImage, RectT<int>(0, 0, width, height), texture);
    m_pSprite = new Sprite(*m_pRenderer, *texture, RectT<int>(), RectT<int>());
    e_PixelType textureType = m_PictureType;
    if (!texture->GetPixelType(textureType)) {
        ExceptionStream() << "Failed to obtain texture pixel type." << ExceptionStreamEnd;
    }
    // When the texture came out in another pixel type, the image is remade in that type, so
    // pictures convert straight into the format that is uploaded.
    if (textureType != m_pImage->GetPixelType()) {
        m_pImage = new Image(width, height, textureType);
    }
}

void Video::ResetPlayback()
{
    m_Clock = 0.0f;
    m_LastPictureTime = -1.0f;
    m_ChunkStart = 0.0;
    m_ChunkDuration = 0.0;
    m_ChunkSampleCount = 0;
    m_ChunkPending = false;
}

void Video::UpdateTimer()
{
    const bool run = m_Playing && !m_ScreenStopped && m_WindowActive;
    // Acts only on a change of state, so repeated calls neither restart the timer nor add elapsed
    // time twice.
    if (run == m_TimerRunning) {
        return;
    }
    const double now = GetGraphicsTime();
    m_TimerRunning = run;
    if (run) {
        m_TimerStart = now;
        if (m_pAudio) {
            m_pAudio->Play();
        }
        return;
    }
    // Pausing folds the time run since the start into the offset. Started at 10.0 and paused at
    // 12.5 with offset 0, the offset becomes 2.5; resumed at 20.0, ClockNow at 21.0 gives 3.5.
    m_ClockOffset += static_cast<float>(now - m_TimerStart);
    if (m_pAudio) {
        m_pAudio->Pause();
    }
}

void Video::StopTimer()
{
    m_ScreenStopped = true;
    UpdateTimer();
}

void Video::ResumeTimer()
{
    m_ScreenStopped = false;
    UpdateTimer();
}

void Video::OnWindowActivityChanged(Window & window)
{
    m_WindowActive = window.IsActive();
    UpdateTimer();
}

void Video::Play(bool loop)
{
    m_Loop = loop;
    if (!m_pMovie || m_Playing) {
        return;
    }
    m_Playing = true;
    // A chunk not yet handed over is dropped, and the clock goes on from where it stood.
    m_ChunkPending = false;
    m_ClockOffset = m_Clock;
    m_TimerRunning = false;
    UpdateTimer();
}

void Video::TogglePause()
{
    if (!m_pMovie) {
        return;
    }
    if (!m_Playing) {
        Play(m_Loop);
        return;
    }
    if (m_pAudio) {
        // The sound is paused here even when the timer was already held, so it stays silent until
        // play resumes.
        m_pAudio->Pause();
    }
    m_Playing = false;
    UpdateTimer();
}

void Video::Stop()
{
    if (!m_pMovie) {
        return;
    }
    if (m_pAudio) {
        m_pAudio->Stop();
    }
    m_pMovie->Rewind();
    ResetPlayback();
    m_Playing = false;
    // The timer is stopped before the offset is cleared, since stopping adds the elapsed time to
    // the offset; clearing afterwards discards it.
    UpdateTimer();
    m_ClockOffset = 0.0f;
}

void Video::CalcScene()
{
    if (!m_pMovie || !m_Playing || !m_TimerRunning) {
        return;
    }
    m_Clock = ClockNow();
    const bool videoEnded = AdvancePictures();
    const bool audioEnded = AdvanceSound();
    // The movie ends only when both streams are done and the last chunk's sound has played past
    // the clock.
    if (videoEnded && audioEnded && (!m_pAudio || m_Clock >= m_ChunkStart + m_ChunkDuration)) {
        Stop();
        if (m_Loop) {
            Play(true);
        }
    }
}

float Video::ClockNow() const
{
    return static_cast<float>(GetGraphicsTime() - m_TimerStart) + m_ClockOffset;
}

bool Video::AdvancePictures()
{
    impl::TheoraDecoder * theora = m_pMovie->GetTheora();
    if (!theora) {
        return true;
    }
    bool ended = false;
    // Late pictures are decoded and passed over until one's end time reaches the clock; each
    // decode asks for one step less post-processing from the next packet on.
    while (theora->GetCurrentTime() < m_Clock) {
        if (!m_pMovie->DecodeVideoFrame()) {
            ended = true;
            break;
        }
        theora->RequestLowerPostProcessing();
    }
    const float pictureTime = theora->GetCurrentTime();
    // Conversion and upload happen only when a new picture time appears, and their durations feed
    // GetPerformanceInfo.
    if (pictureTime != m_LastPictureTime) {
        ++m_PicturesShown;
        m_LastPictureTime = pictureTime;
        const double start = GetGraphicsTime();
        theora->GetCurrentFrame(*m_pImage);
        const double converted = GetGraphicsTime();
        m_pSprite->GetTexture().UpdatePiece(0, *m_pImage, PointT<int>(0, 0));
        m_ConversionTime += converted - start;
        m_UploadTime += GetGraphicsTime() - converted;
    }
    return ended;
}

bool Video::AdvanceSound()
{
    impl::VorbisDecoder * vorbis = m_pMovie->GetVorbis();
    if (!vorbis) {
        return true;
    }
    bool ended = false;
    // Sound is decoded until it reaches one chunk past the clock.
    while (vorbis->GetCurrentTime() <= m_Clock + m_ChunkDuration) {
        // Filling drops a full buffer that was not handed over: only once its sound has
        // passed. After a long frame the chunk still partly due is played from the clock on.
        if (vorbis->IsBufferFull() && vorbis->GetCurrentTime() > m_Clock) {
            break;
        }
        if (!m_pMovie->FillAudio()) {
            ended = true;
            break;
        }
    }
    if (m_ChunkPending || vorbis->GetBufferedCount() == 0) {
        return ended;
    }
    const double soundTime = vorbis->GetCurrentTime();
    // A new chunk is taken only after the sound has moved past the end of the last one, unless no
    // chunk has been taken since the last reset.
    if (m_ChunkDuration != 0.0 && soundTime < m_ChunkStart + m_ChunkDuration) {
        return ended;
    }
    m_ChunkDuration = m_pMovie->GetAudioBufferDuration();
    // The decoder's time is the end of the buffered sound, so the chunk starts one buffer earlier:
    // sound at 3.0 with a 1.0 s buffer gives a chunk from 2.0 to 3.0.
    m_ChunkStart = soundTime - m_ChunkDuration;
    m_pMovie->TakeAudio(m_ChunkBuffer.data(), m_ChunkSampleCount);
    m_ChunkPending = true;
    return ended;
}

void Video::Render()
{
    if (!m_pMovie) {
        return;
    }
    m_pSprite->Render();
    if (!m_Playing || !m_pAudio || !m_ChunkPending) {
        return;
    }
    // The sound is placed by the clock as it stands now, not as it stood when the frame began:
    // decoding and uploading the frame's picture and sound may take long on a busy machine, and
    // sound started at the frame's earlier clock would be heard that much behind the pictures
    // for the rest of the movie.
    const float clock = m_TimerRunning ? ClockNow() : m_Clock;
    // A chunk the audio renderer does not accept stays pending and is offered again at the next
    // Render.
    if (m_pAudio->BufferData(m_ChunkBuffer.data(), m_ChunkSampleCount, m_ChunkStart, clock)) {
        m_ChunkPending = false;
    }
}

void Video::SetMovieSize(const PointT<int> & size)
{
    if (!m_pSprite || size.x == -1 || size.y == -1 || m_pSprite->GetWidth() <= 0 || m_pSprite->GetHeight() <= 0) {
        return;
    }
    // Scales by the ratio of wanted to picture size: a 320-wide sprite asked for 640 gets a
    // horizontal scale of 2.
    m_pSprite->SetScaling(static_cast<float>(size.x) / static_cast<float>(m_pSprite->GetWidth()),
                          static_cast<float>(size.y) / static_cast<float>(m_pSprite->GetHeight()), e_ValueTerm::Term0);
}

void Video::SetAudioVolume(float volume)
{
    if (m_pAudio) {
        m_pAudio->SetVolumePersonal(volume);
    }
}

float Video::GetAudioVolume() const
{
    return m_pAudio ? m_pAudio->GetVolume() : 0.0f;
}

std::int64_t Video::GetFrameIndex() const
{
    if (!m_pMovie || !m_pMovie->GetTheora()) {
        return -1;
    }
    return m_pMovie->GetTheora()->GetCurrentFrame();
}

void Video::ForwardToFrame(std::int64_t frame)
{
    if (!m_pMovie || !m_pMovie->GetTheora()) {
        return;
    }
    m_pMovie->SeekToFrame(frame);
    if (m_pAudio) {
        // Stopping drops the sound queued before the seek; it restarts only when the clock is
        // running.
        m_pAudio->Stop();
        if (m_Playing && m_TimerRunning) {
            m_pAudio->Play();
        }
    }
    // The clock moves with the picture, so that playback goes on from there.
    m_Clock = std::max(m_pMovie->GetTheora()->GetCurrentTime(), 0.0f);
    m_ClockOffset = m_Clock;
    m_TimerStart = GetGraphicsTime();
    // Clearing the last picture time makes the next AdvancePictures upload the picture found by
    // the seek.
    m_LastPictureTime = -1.0f;
    m_ChunkStart = 0.0;
    m_ChunkDuration = 0.0;
    m_ChunkPending = false;
}

void Video::GetPerformanceInfo(int * pictures, float * conversionRate, float * uploadRate) const
{
    if (pictures) {
        *pictures = m_PicturesShown;
    }
    // Rates are pictures per second of time spent, and are given only after 0.01 s of conversion
    // so tiny totals do not give huge rates; 300 pictures in 1.5 s of conversion give 200.
    const bool measured = m_ConversionTime >= 0.01;
    if (conversionRate) {
        *conversionRate = measured ? static_cast<float>(m_PicturesShown / m_ConversionTime) : 0.0f;
    }
    if (uploadRate) {
        *uploadRate = measured && m_UploadTime > 0.0 ? static_cast<float>(m_PicturesShown / m_UploadTime) : 0.0f;
    }
}

ObjectZPosition Video::GetZPosition() const
{
    // Position and placement are the sprite's, so they apply to the picture shown; without a movie
    // the Graphic's own are used.
    return m_pSprite ? m_pSprite->GetZPosition() : Graphic::GetZPosition();
}

const RectPlacement & Video::Placement() const
{
    return m_pSprite ? m_pSprite->Placement() : Graphic::Placement();
}

RectPlacement & Video::Placement()
{
    return m_pSprite ? m_pSprite->Placement() : Graphic::Placement();
}

RectT<float> Video::GetPlacementRect(bool full) const
{
    if (m_pSprite) {
        return m_pSprite->GetPlacementRect(full);
    }
    const PointT<float> topLeft = Placement().GetTopLeft(0.0f, 0.0f, full);
    // Without a sprite the rectangle has no size and sits at the placement's top-left corner.
    return RectT<float>(topLeft.x, topLeft.y, topLeft.x, topLeft.y);
}

} // namespace zyn
