// Opens arbitrary bytes as a "ptc" effect file with the particle library, walks its folders
// as the engine does, loads every emitter, builds its atlases and draws it for a few steps;
// the same bytes are also offered as an emitter snapshot. A file may be refused, never
// crash, overflow or hand out a frame outside its atlas.
#include "FuzzSupport.h"

#include "engine/platform/magic/MagicParticles.h"
#include "engine/platform/particlesim/ParticleSimulation.h"

#include <string>
#include <vector>

namespace {

// Walks the folder tree depth first and gathers every emitter name as the enumeration reports it.
// A file whose folders nest more than 64 deep ends the run as a finding rather than recursing
// without bound.
void Collect(HM_FILE file, const char * path, std::vector<std::string> & names, int depth)
{
    if (depth > 64) {
        std::abort();
    }
    Magic_SetCurrentFolder(file, path);
    MAGIC_FIND_DATA find;
    for (const char * entry = Magic_FindFirst(file, &find, MAGIC_FOLDER | MAGIC_EMITTER); entry;
         entry = Magic_FindNext(file, &find)) {
        if (find.type == MAGIC_FOLDER) {
            Collect(file, entry, names, depth + 1);
        } else {
            names.push_back(entry);
        }
    }
    // Steps back to the parent so that, on return, the caller is again in the folder it was
    // enumerating.
    Magic_SetCurrentFolder(file, "..");
}

// Draws one emitter for six steps. It aborts when a particle the list counts cannot be fetched, or
// when a vertex has a texture coordinate outside 0..1, which would be a frame outside its atlas.
void Play(HM_EMITTER emitter)
{
    const MAGIC_POSITION position{5.0f, 7.0f};
    Magic_SetEmitterPosition(emitter, &position);
    if (Magic_IsInterval1(emitter)) {
        Magic_EmitterToInterval1(emitter, 1.0f, nullptr);
    } else {
        Magic_Restart(emitter);
    }
    for (int step = 0; step < 6; ++step) {
        // Six steps of 200 each run the emitter 1200 in all.
        Magic_Update(emitter, 200.0);
        MAGIC_RENDERING list;
        Magic_CreateFirstRenderedParticlesList(emitter, &list);
        for (int i = 0; i < list.count; ++i) {
            MAGIC_PARTICLE_VERTEXES vertexes;
            // The list's count promises this many vertex sets, so a failure before the count runs
            // out is a finding.
            if (Magic_GetNextParticleVertexes(&vertexes) != MAGIC_SUCCESS) {
                std::abort();
            }
            for (const MAGIC_VERTEX & vertex : vertexes.vertex) {
                if (vertex.u < 0.0f || vertex.u > 1.0f || vertex.v < 0.0f || vertex.v > 1.0f) {
                    std::abort();
                }
            }
        }
        Magic_CreateNextRenderedParticlesList(&list);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    // The snapshot path does not depend on the file path: default parameters are fed the raw
    // bytes, and only a crash matters, not whether the state loads.
    zyn::impl::ParticleSimulation snapshot{zyn::impl::ParticleParams()};
    snapshot.LoadState(std::vector<unsigned char>(data, data + size));

    // Zero means the bytes were refused, and there is no file to close.
    const HM_FILE file = Magic_OpenFileInMemory(data, size);
    if (file == 0) {
        return 0;
    }
    std::vector<std::string> names;
    Collect(file, "", names, 0);
    std::vector<HM_EMITTER> emitters;
    for (const std::string & name : names) {
        if (const HM_EMITTER emitter = Magic_LoadEmitter(file, name.c_str())) {
            emitters.push_back(emitter);
        }
    }
    // The emitters are built, duplicated and played after the file is closed, so they cannot
    // depend on it staying open.
    Magic_CloseFile(file);
    Magic_CreateAtlasesForEmitters(1024, 1024, static_cast<int>(emitters.size()), emitters.data(), 1, 0.1f);
    MAGIC_CHANGE_ATLAS change;
    // Every load change must fit the 1024 by 1024 atlas. For example, x 1000 with width 30 reaches
    // 1030 and aborts.
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS) {
        if (change.type == MAGIC_CHANGE_ATLAS_LOAD &&
            (change.x < 0 || change.y < 0 || change.x + change.width > 1024 || change.y + change.height > 1024)) {
            std::abort();
        }
    }
    for (HM_EMITTER emitter : emitters) {
        // Playing a duplicate also exercises duplication, and the copy is unloaded before the
        // emitter it came from.
        const HM_EMITTER copy = Magic_DuplicateEmitter(emitter);
        Play(copy);
        Magic_UnloadEmitter(copy);
        Magic_UnloadEmitter(emitter);
    }
    // Drains the changes that unloading queued, so none are left over for the next input.
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS) {
    }
    return 0;
}
