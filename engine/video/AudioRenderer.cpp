#include "engine/video/AudioRenderer.h"

#include "engine/platform/openal/AudioStreamOutputAL.h"

namespace zyn {

AudioRenderer::AudioRenderer(const AudioParameters & parameters)
    : AudioRenderer(parameters, impl::AudioStreamOutputAL::Create(parameters.channels, parameters.rate,
                                                                  parameters.bitsPerSample))
{
}

AudioRenderer::AudioRenderer(const AudioParameters & parameters, RefCounterPtr<AudioStreamOutput> output)
    : m_Parameters(parameters), m_pOutput(std::move(output))
{
    if (!IsInitialized()) {
        return;
    }
    Sound & sound = Sound::Instance();
    m_pOutput->SetVolume(sound.GetVolume(e_SoundType::Effects));
    sound.AddSink(*this);
    m_Listening = true;
}

AudioRenderer::~AudioRenderer()
{
    StopListening();
}

void AudioRenderer::StopListening()
{
    if (m_Listening) {
        Sound::Instance().RemoveSink(*this);
        m_Listening = false;
    }
}

bool AudioRenderer::Play()
{
    if (!Sound::Instance().IsSoundEnabled()) {
        return true;
    }
    if (!IsInitialized()) {
        return false;
    }
    m_Playing = true;
    if (m_pOutput->GetQueuedCount() == 0) {
        return true;
    }
    return m_pOutput->Play();
}

void AudioRenderer::Pause()
{
    if (!IsInitialized() || !Sound::Instance().IsSoundEnabled()) {
        return;
    }
    m_Playing = false;
    m_pOutput->Pause();
}

void AudioRenderer::Stop()
{
    if (!IsInitialized() || !Sound::Instance().IsSoundEnabled()) {
        return;
    }
    m_Playing = false;
    m_ChunkCount = 0;
    m_pOutput->Stop();
}

bool AudioRenderer::IsPlaying() const
{
    return IsInitialized() && Sound::Instance().IsSoundEnabled() && m_Playing && m_pOutput->IsSourcePlaying();
}

bool AudioRenderer::BufferData(const void * samples, unsigned count, double chunkTime, double clockTime)
{
    if (!IsInitialized() || !Sound::Instance().IsSoundEnabled() || count == 0) {
        return true;
    }
    const double duration = static_cast<double>(count) / m_Parameters.channels / m_Parameters.rate;
    if (chunkTime + duration < clockTime) {
        return true;
    }
    // With nothing left to play, the chunk starts afresh where the clock stands: at the first
    // chunk, and after an underrun, when a busy machine handed the sound over too late. Else
    // the source would go on from where it ran dry and be heard behind the pictures, or a
    // chunk that lies ahead would start at once, before them, for the rest of the movie.
    const bool ranDry = m_pOutput->GetQueuedCount() == 0;
    if (ranDry && clockTime < chunkTime) {
        return false;
    }
    if (ranDry && m_ChunkCount > 0) {
        m_pOutput->Stop();
        m_ChunkCount = 0;
    }
    const unsigned bytes = count * (m_Parameters.bitsPerSample / 8u);
    const bool queuedNow = m_ChunkCount < AudioStreamOutput::c_BufferCount
                               ? m_pOutput->QueueBuffer(m_ChunkCount, samples, bytes)
                               : m_pOutput->RequeueProcessedBuffer(samples, bytes);
    if (!queuedNow) {
        return false;
    }
    // The offset is set before the source starts, so that no sound before it is mixed.
    if (++m_ChunkCount == 1) {
        m_pOutput->SetOffset(static_cast<float>(clockTime - chunkTime));
    }
    if (m_Playing && !m_pOutput->IsSourcePlaying()) {
        m_pOutput->Play();
    }
    return true;
}

float AudioRenderer::GetVolume() const
{
    return IsInitialized() ? m_pOutput->GetVolume() : 0.0f;
}

void AudioRenderer::SetVolumePersonal(float volume)
{
    StopListening();
    if (IsInitialized()) {
        m_pOutput->SetVolume(volume);
    }
}

void AudioRenderer::OnSoundVolumeChanged(Sound & sound, e_SoundType type)
{
    if (type == e_SoundType::Effects && IsInitialized()) {
        m_pOutput->SetVolume(sound.GetVolume(e_SoundType::Effects));
    }
}

} // namespace zyn
