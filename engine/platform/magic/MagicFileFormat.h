#pragma once

#include "engine/platform/particlesim/ParticleSimulation.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zyn::impl {

// The step in which an emitter is simulated ahead to its interval1, in seconds.
constexpr float c_AheadStep = 1.0f / 30.0f;

struct MagicEmitterDesc {
    std::string name;
    ParticleParams params;
    bool intense = false;
    int loopMode = 0;
    // Seconds simulated before the effect is first shown; 0 shows it from its birth.
    float interval1 = 0.0f;
    // The steps of c_AheadStep that go ahead to interval1, as far as the load budget lets them.
    unsigned aheadSteps = 0;
    // "image": a frame picture the library puts into an atlas it builds.
    std::string frameFile;
    int frameWidth = 0;
    int frameHeight = 0;
    std::vector<unsigned char> frameData;
    // "atlas": a static atlas picture beside the effect file, and the frame's place in it.
    std::string atlasFile;
    int atlasWidth = 0;
    int atlasHeight = 0;
    int frameX = 0;
    int frameY = 0;
};

struct MagicFolderDesc {
    struct Entry {
        bool folder;
        std::size_t index;
    };
    std::string name;
    std::vector<MagicFolderDesc> folders;
    std::vector<std::shared_ptr<const MagicEmitterDesc>> emitters;
    // Folders and emitters in the order of the file.
    std::vector<Entry> entries;
    // Of the root folder: the emitters cut down to the particle and load budgets, as the log tells it
    // ("line 3: ...").
    std::vector<std::string> notes;
};

// Reads a "ptc" file: the first line "PTC 1", then folders and emitters. False with a
// reason naming the line for bytes that are no such file.
bool ReadMagicFile(const unsigned char * data, std::size_t size, MagicFolderDesc & root, std::string & error);

} // namespace zyn::impl
