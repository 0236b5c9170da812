/*
 * Keeps a timeline's play flags and its stop frame, and sends each frame's step through
 * AdvanceToStopFrame. SavePlay writes only the values that differ from their defaults. LoadPlay's
 * defaults match the values ResetPlay sets, so a value left out reads back as it stands after a
 * reset. The timeline's own position is saved and loaded by the timeline itself.
 */
#include "game/locations/LocTimelinePlayer.h"

#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocStopFrame.h"

namespace TarnelCore {

void LocTimelinePlayer::Start()
{
    m_Started = true;
    // The stop frame and the paused flag are kept as they were.
    m_pTimeline->RestartAnimation();
}

void LocTimelinePlayer::ShowFrame(float frame)
{
    m_Started = true;
    // The stop frame is set to the shown frame, so each later Advance finds the timeline at its
    // stop and keeps it there.
    m_StopFrame = frame;
    m_pTimeline->RestartAnimation();
    m_pTimeline->SetFrame(frame);
}

void LocTimelinePlayer::ResetPlay()
{
    m_StopFrame = -1.0f;
    m_Started = false;
    m_Paused = false;
    // The direction goes back to forwards; the speed is left unchanged.
    m_pTimeline->SetReversedDirection(false);
    m_pTimeline->RestartAnimation();
}

void LocTimelinePlayer::Advance(float frameTime)
{
    // While paused, AdvanceToStopFrame is not called, so the frame does not change.
    if (!m_Paused) {
        AdvanceToStopFrame(*m_pTimeline, m_StopFrame, frameTime);
    }
}

void LocTimelinePlayer::SavePlay(zyn::XmlNode & node, const char * startedKey) const
{
    if (m_Started) {
        node.SetValue(startedKey, true);
    }
    if (m_Paused) {
        node.SetValue("Paused", true);
    }
    // Only the value for none (negative) is left out; a stop frame of 0 is written.
    if (m_StopFrame >= 0.0f) {
        node.SetValue("StopFrame", m_StopFrame);
    }
    m_pTimeline->SavePosition(node);
}

void LocTimelinePlayer::LoadPlay(const zyn::XmlNode & node, const char * startedKey)
{
    // The started flag's key comes from the caller, so each kind can read its own key.
    m_Started = node.GetValue(startedKey, false);
    m_Paused = node.GetValue("Paused", false);
    m_StopFrame = node.GetValue("StopFrame", -1.0f);
    m_pTimeline->LoadPosition(node);
}

} // namespace TarnelCore
