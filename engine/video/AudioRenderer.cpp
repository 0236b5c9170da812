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
    const int queued = m_pOutput->GetQueuedCount();
    if (clockTime < chunkTime && queued == 0) {
        return false;
    }
    const unsigned bytes = count * (m_Parameters.bitsPerSample / 8u);
    const bool queuedNow = m_ChunkCount < AudioStreamOutput::c_BufferCount
                               ? m_pOutput->QueueBuffer(m_ChunkCount, samples, bytes)
                               : m_pOutput->RequeueProcessedBuffer(samples, bytes);
    if (!queuedNow) {
        return false;
    }
    ++m_ChunkCount;
    if (m_Playing && !m_pOutput->IsSourcePlaying()) {
        m_pOutput->Play();
    }
    if (m_ChunkCount == 1) {
        m_pOutput->SetOffset(static_cast<float>(clockTime - chunkTime));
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
