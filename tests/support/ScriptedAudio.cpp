/*
 * Fake audio whose time moves only when the test calls Advance. The factory creates players only
 * for files listed in lengths and keeps every player it made, so its Advance moves them all
 * together.
 */
#include "support/ScriptedAudio.h"

#include <cmath>

namespace zyn::test {

bool ScriptedPlayer::GetPlayPosition(float * outPosition, float * outLength)
{
    // With an unknown (negative) length, no position is reported.
    if (length < 0.0f) {
        return false;
    }
    if (outPosition) {
        *outPosition = position;
    }
    if (outLength) {
        *outLength = length;
    }
    return true;
}

void ScriptedPlayer::Advance(float seconds)
{
    // Paused, stopped and ended players keep their position.
    if (!playing || IsFinished()) {
        return;
    }
    position += seconds;
    // An unknown length never finishes here, and a position short of the length simply keeps
    // playing.
    if (length < 0.0f || position < length) {
        return;
    }
    if (loop && length > 0.0f) {
        // A looping player wraps around: with length 2 and position 2.5 it continues at 0.5. A
        // zero length is not wrapped but ends below.
        position = std::fmod(position, length);
        return;
    }
    position = length;
    ended = true;
    playing = false;
}

RefCounterPtr<AudioPlayer> ScriptedAudioFactory::CreatePlayer(const std::string & fileName)
{
    const auto found = lengths.find(fileName);
    if (found == lengths.end()) {
        // An unlisted file yields a null player, as if the file were missing.
        return nullptr;
    }
    players.push_back(new ScriptedPlayer(fileName, found->second));
    return players.back();
}

void ScriptedAudioFactory::Advance(float seconds)
{
    for (const RefCounterPtr<ScriptedPlayer> & player : players) {
        player->Advance(seconds);
    }
}

std::vector<ScriptedPlayer *> ScriptedAudioFactory::PlayersOf(const std::string & file) const
{
    std::vector<ScriptedPlayer *> found;
    for (const RefCounterPtr<ScriptedPlayer> & player : players) {
        if (player->file == file) {
            found.push_back(player.Get());
        }
    }
    return found;
}

std::vector<std::string> ScriptedAudioFactory::CreatedFiles() const
{
    std::vector<std::string> files;
    for (const RefCounterPtr<ScriptedPlayer> & player : players) {
        files.push_back(player->file);
    }
    return files;
}

} // namespace zyn::test
