#pragma once

#include "engine/platform/AudioFactory.h"
#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {

// Stores a new back end over the sound files below "sfx/" of the resources in factory,
// releasing what it held. The back end itself (OpenAL) lives in platform/openal/.
void CreateAudioFactory(RefCounterPtr<AudioFactory> & factory);

// The whole resource "sfx/" + fileName, read on the calling thread; false, without a log
// line, when it does not exist or cannot be read.
bool ReadSoundFile(const std::string & fileName, std::vector<unsigned char> & bytes);

} // namespace zyn
