/*
 * Provides a Magic-style C API over ParticleSimulation, keeping all state in one function-local
 * static Library. Files parsed by ReadMagicFile are stored by handle and browsed through a
 * current-folder path. Emitters are loaded by name into LoadedEmitter objects; each holds a shared
 * desc, its own simulation, and its position, scale, loop and draw state. Atlas layout is never
 * drawn here: it becomes a queue of PendingChange records, which the caller drains with
 * Magic_GetNextAtlasChange to create, fill and delete textures. Drawing is a sequence of calls:
 * Magic_CreateFirstRenderedParticlesList picks the emitter and how many particles to draw, then
 * each Magic_GetNextParticleVertexes call hands out one quad until that count is reached.
 */
#include "engine/platform/magic/MagicFileFormat.h"
#include "engine/platform/magic/MagicParticles.h"
#include "engine/platform/particlesim/ParticleSimulation.h"
#include "engine/runtime/ParticleFrameBudget.h"
#include "engine/runtime/ParticleLoadBudget.h"
#include "engine/runtime/PlatformServices.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using zyn::impl::MagicEmitterDesc;
using zyn::impl::MagicFolderDesc;
using zyn::impl::ParticleSimulation;

// One texel is left after each frame on a shelf, both across and down, so neighbouring frames
// never touch.
constexpr int c_AtlasPadding = 1;

// An open file's parsed tree, plus the folder that Magic_SetCurrentFolder and the find calls work
// in.
struct OpenFile {
    MagicFolderDesc root;
    // The current folder as the path of folder indices from the root.
    std::vector<std::size_t> current;
};

// A loaded emitter. It holds desc by shared_ptr, so the desc stays valid after Magic_CloseFile
// drops the file it came from.
struct LoadedEmitter {
    std::shared_ptr<const MagicEmitterDesc> desc;
    unsigned id = 0;
    ParticleSimulation simulation;
    // The emitter's share of the frame's particle budget, passed to ParticleFrameBudget::ForStep
    // on each update.
    zyn::ParticleFrameBudget::StepShare share;
    MAGIC_POSITION position;
    float scale = 1.0f;
    int loopMode = MAGIC_NOLOOP;
    bool interrupt = false;
    bool finished = false;
    float time = 0.0f;
    // An index into Lib().atlases, or -1 for none. ReleaseAtlas shifts it down when an atlas
    // before it is erased.
    int atlas = -1;
    // u0, v0, u1, v1 of the frame, as fractions of the atlas's width and height.
    float frameUV[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    // desc is declared before simulation, so it is already set when simulation is built from
    // desc->params.
    explicit LoadedEmitter(std::shared_ptr<const MagicEmitterDesc> emitter)
        : desc(std::move(emitter)), simulation(desc->params), loopMode(desc->loopMode)
    {
    }
};

// isStatic marks an atlas that comes from an "atlas" file; packing never places frames on it.
// users counts the emitters whose frame lies on it. The shelf fields are the packing cursor.
struct Atlas {
    int width = 0;
    int height = 0;
    bool isStatic = false;
    int users = 0;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
};

// owner keeps the emitter's desc alive, so the frame bytes that a LOAD change points at stay valid
// even if the emitter is unloaded before the change is drained.
struct PendingChange {
    MAGIC_CHANGE_ATLAS record;
    std::string file;
    std::shared_ptr<const MagicEmitterDesc> owner;
};

struct Library {
    std::map<HM_FILE, OpenFile> files;
    std::map<HM_EMITTER, std::unique_ptr<LoadedEmitter>> emitters;
    std::vector<Atlas> atlases;
    std::deque<PendingChange> changes;
    // The change handed out last; its texts and bytes stay valid until the next call.
    PendingChange current;
    // Handles and ids start at 1, because 0 is the failure value of the open and load calls.
    HM_FILE nextFile = 1;
    HM_EMITTER nextEmitter = 1;
    unsigned nextId = 1;
    // The particles being handed out by Magic_GetNextParticleVertexes.
    const LoadedEmitter * drawing = nullptr;
    std::size_t drawIndex = 0;
    // How many of its particles the frame's particle budget lets it draw at its scale.
    std::size_t drawCount = 0;
};

Library & Lib()
{
    // One instance for the process, built on first use.
    static Library library;
    return library;
}

LoadedEmitter * Find(HM_EMITTER emitter)
{
    const auto found = Lib().emitters.find(emitter);
    return found == Lib().emitters.end() ? nullptr : found->second.get();
}

OpenFile * FindFile(HM_FILE file)
{
    const auto found = Lib().files.find(file);
    return found == Lib().files.end() ? nullptr : &found->second;
}

// Walks the stored index path from the root. The path stays valid because the tree is never
// changed after the file is read.
MagicFolderDesc & CurrentFolder(OpenFile & file)
{
    MagicFolderDesc * folder = &file.root;
    for (std::size_t index : file.current) {
        folder = &folder->folders[index];
    }
    return *folder;
}

// Searches depth first, a folder's own emitters before its children, and the first name match
// wins. out carries the shared pointer up through the recursion.
const MagicEmitterDesc * FindEmitterDesc(const MagicFolderDesc & folder, const std::string & name,
                                         std::shared_ptr<const MagicEmitterDesc> & out)
{
    for (const auto & emitter : folder.emitters) {
        if (emitter->name == name) {
            out = emitter;
            return emitter.get();
        }
    }
    for (const MagicFolderDesc & child : folder.folders) {
        if (FindEmitterDesc(child, name, out)) {
            return out.get();
        }
    }
    return nullptr;
}

void QueueChange(int type, int index, int x, int y, int width, int height, const std::string & file,
                 std::shared_ptr<const MagicEmitterDesc> owner)
{
    PendingChange change;
    change.record.type = type;
    change.record.index = index;
    change.record.x = x;
    change.record.y = y;
    change.record.width = width;
    change.record.height = height;
    change.file = file;
    change.owner = std::move(owner);
    Lib().changes.push_back(std::move(change));
}

// For example, in a 256x128 atlas a 32x32 frame at (64,32) gets UVs (0.25, 0.25, 0.375, 0.5). This
// also counts the emitter as a user of the atlas.
void SetFrame(LoadedEmitter & emitter, int atlas, int x, int y)
{
    const Atlas & target = Lib().atlases[atlas];
    emitter.atlas = atlas;
    emitter.frameUV[0] = static_cast<float>(x) / target.width;
    emitter.frameUV[1] = static_cast<float>(y) / target.height;
    emitter.frameUV[2] = static_cast<float>(x + emitter.desc->frameWidth) / target.width;
    emitter.frameUV[3] = static_cast<float>(y + emitter.desc->frameHeight) / target.height;
    ++Lib().atlases[atlas].users;
}

// Appends the atlas and queues its CREATE change; the file name is non-empty only for static
// atlases.
int AddAtlas(int width, int height, bool isStatic, const std::string & file)
{
    Atlas atlas;
    atlas.width = width;
    atlas.height = height;
    atlas.isStatic = isStatic;
    Lib().atlases.push_back(atlas);
    const int index = static_cast<int>(Lib().atlases.size()) - 1;
    QueueChange(MAGIC_CHANGE_ATLAS_CREATE, index, 0, 0, width, height, file, nullptr);
    return index;
}

// Shelf packing: frames go left to right in rows; a frame that fits no more opens a new atlas.
bool PlaceOnShelf(Atlas & atlas, int width, int height, int & x, int & y)
{
    // When the frame does not fit in the rest of the width, a new shelf starts below the tallest
    // frame of the current one. For example, in a 64x64 atlas: a 30x20 frame goes to (0,0) and a
    // 30x10 frame to (31,0). A 30x30 frame then finds 62+30 > 64 and goes to (0,21).
    if (atlas.shelfX + width > atlas.width) {
        atlas.shelfX = 0;
        atlas.shelfY += atlas.shelfHeight;
        atlas.shelfHeight = 0;
    }
    // The width check refuses a frame wider than the atlas even on a fresh shelf. On refusal, the
    // shelf already started by the step above is kept.
    if (atlas.shelfY + height > atlas.height || width > atlas.width) {
        return false;
    }
    x = atlas.shelfX;
    y = atlas.shelfY;
    atlas.shelfX += width + c_AtlasPadding;
    atlas.shelfHeight = std::max(atlas.shelfHeight, height + c_AtlasPadding);
    return true;
}

// Skips an emitter that already has an atlas (static or packed), has no frame bytes or a zero
// side, or whose frame is larger than the requested atlas. Existing non-static atlases are tried
// newest first.
void BuildAtlasFor(LoadedEmitter & emitter, int width, int height)
{
    const MagicEmitterDesc & desc = *emitter.desc;
    if (emitter.atlas >= 0 || desc.frameData.empty() || desc.frameWidth == 0 || desc.frameHeight == 0 ||
        desc.frameWidth > width || desc.frameHeight > height) {
        return;
    }
    int x = 0;
    int y = 0;
    int atlas = -1;
    for (int i = static_cast<int>(Lib().atlases.size()) - 1; i >= 0 && atlas < 0; --i) {
        if (!Lib().atlases[i].isStatic && PlaceOnShelf(Lib().atlases[i], desc.frameWidth, desc.frameHeight, x, y)) {
            atlas = i;
        }
    }
    if (atlas < 0) {
        atlas = AddAtlas(width, height, false, std::string());
        // A fresh atlas of the requested size always takes the frame, since its sides were checked
        // against width and height above.
        PlaceOnShelf(Lib().atlases[atlas], desc.frameWidth, desc.frameHeight, x, y);
    }
    SetFrame(emitter, atlas, x, y);
    // The emitter's desc goes with the LOAD change as owner, so Magic_GetNextAtlasChange can point
    // at its frameData.
    QueueChange(MAGIC_CHANGE_ATLAS_LOAD, atlas, x, y, desc.frameWidth, desc.frameHeight, desc.frameFile, emitter.desc);
}

void ReleaseAtlas(int atlas)
{
    Library & lib = Lib();
    // Drops one user and returns while others remain; a negative index means the emitter had no
    // atlas.
    if (atlas < 0 || --lib.atlases[atlas].users > 0) {
        return;
    }
    // Erasing shifts every later atlas down one place, so each emitter's index past the erased one
    // is lowered to match. The DELETE change carries the index from before the erase.
    lib.atlases.erase(lib.atlases.begin() + atlas);
    QueueChange(MAGIC_CHANGE_ATLAS_DELETE, atlas, 0, 0, 0, 0, std::string(), nullptr);
    for (auto & entry : lib.emitters) {
        if (entry.second->atlas > atlas) {
            --entry.second->atlas;
        }
    }
}

// A looping emitter whose emission is over begins it again, before its next step, so that
// the step asks for what it may give birth to (a loop's burst again) whole.
void RestartLoop(LoadedEmitter & emitter)
{
    // MAGIC_LOOP passes true to RestartEmission and MAGIC_FOREVER passes false.
    if (emitter.simulation.IsEmissionOver() && emitter.loopMode != MAGIC_NOLOOP) {
        emitter.simulation.RestartEmission(emitter.loopMode == MAGIC_LOOP);
    }
}

// A step of the emitter that moves at most its oldest limit particles.
void Simulate(LoadedEmitter & emitter, float dt, unsigned limit)
{
    ParticleSimulation & simulation = emitter.simulation;
    // The limit is set before this step's Advance and Emit. Emission is held off while interrupt
    // is set, and new particles are born at the current position.
    simulation.SetLimit(limit);
    simulation.Advance(dt, 0.0f, 0.0f);
    simulation.Emit(dt, emitter.position.x, emitter.position.y, !emitter.interrupt);
    emitter.time += dt;
}

// Steps the emitter from its birth steps of those its file's reader let it take towards its
// interval1, each counted against what the frame's effects may step ahead together: the effect
// as its file makes it, whatever the frame's particle budget, so that the snapshot holds the
// same particles in every run. False when the game is to end, which the steps look for as they
// go, and stop at.
bool SimulateAhead(LoadedEmitter & emitter, unsigned steps)
{
    using zyn::ParticleLoadBudget;
    const zyn::impl::ParticleParams & params = emitter.simulation.GetParams();
    // Quitting is checked only every pollEvery steps, a count derived from the params' Cost.
    const unsigned pollEvery = ParticleLoadBudget::StepsBetweenPolls(params.Cost());
    const double cost = ParticleLoadBudget::StepCost(params.Cost());
    for (unsigned step = 0; step < steps; ++step) {
        if (step % pollEvery == 0 && zyn::PlatformServices::IsQuitRequested()) {
            return false;
        }
        RestartLoop(emitter);
        Simulate(emitter, zyn::impl::c_AheadStep, params.maxParticles);
        // Each step spends its cost from the load budget that Magic_EmitterToInterval1 asked for
        // these steps.
        ParticleLoadBudget::Current().Spend(cost);
    }
    return true;
}

void RestartFromBirth(LoadedEmitter & emitter)
{
    emitter.simulation.Reset();
    emitter.time = 0.0f;
    emitter.finished = false;
}

// Reads the whole file in 4 KB chunks. Returns false when the file cannot be opened or when
// LoadState refuses the bytes.
bool LoadSnapshot(LoadedEmitter & emitter, const char * path)
{
    std::FILE * file = std::fopen(path, "rb");
    if (!file) {
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
    std::fclose(file);
    return emitter.simulation.LoadState(bytes);
}

// A path that cannot be opened leaves no file and reports nothing; the write's result is not
// checked.
void SaveSnapshot(const LoadedEmitter & emitter, const char * path)
{
    std::vector<unsigned char> bytes;
    emitter.simulation.SaveState(bytes);
    std::FILE * file = std::fopen(path, "wb");
    if (!file) {
        return;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

unsigned char ToByte(float value)
{
    // Clamps, then rounds to the nearest byte: 1.0 gives 255, and 0.5 gives 0.5*255+0.5 = 128.
    return static_cast<unsigned char>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

HM_FILE Magic_OpenFileInMemory(const unsigned char * data, std::size_t size)
{
    OpenFile file;
    std::string error;
    // Null data and unreadable bytes both give handle 0; the parser's error text is dropped.
    if (!data || !zyn::impl::ReadMagicFile(data, size, file.root, error)) {
        return 0;
    }
    const HM_FILE handle = Lib().nextFile++;
    Lib().files.emplace(handle, std::move(file));
    return handle;
}

int Magic_CloseFile(HM_FILE file)
{
    return Lib().files.erase(file) != 0 ? MAGIC_SUCCESS : MAGIC_ERROR;
}

// An empty path goes to the root, and ".." goes up one level (nothing happens at the root). Any
// other path is the name of one child of the current folder.
int Magic_SetCurrentFolder(HM_FILE handle, const char * path)
{
    OpenFile * file = FindFile(handle);
    if (!file || !path) {
        return MAGIC_ERROR;
    }
    const std::string name = path;
    if (name.empty()) {
        file->current.clear();
        return MAGIC_SUCCESS;
    }
    if (name == "..") {
        if (!file->current.empty()) {
            file->current.pop_back();
        }
        return MAGIC_SUCCESS;
    }
    const MagicFolderDesc & folder = CurrentFolder(*file);
    for (std::size_t i = 0; i < folder.folders.size(); ++i) {
        if (folder.folders[i].name == name) {
            file->current.push_back(i);
            return MAGIC_SUCCESS;
        }
    }
    return MAGIC_ERROR;
}

const char * Magic_FindFirst(HM_FILE file, MAGIC_FIND_DATA * find, int mode)
{
    if (!find) {
        return nullptr;
    }
    find->mode = mode;
    find->next = 0;
    return Magic_FindNext(file, find);
}

// find->next indexes the current folder's entries, and mode is a mask tested against each entry's
// type. The returned names point into the open file's strings, so they are valid only while the
// file stays open.
const char * Magic_FindNext(HM_FILE handle, MAGIC_FIND_DATA * find)
{
    OpenFile * file = FindFile(handle);
    if (!file || !find) {
        return nullptr;
    }
    const MagicFolderDesc & folder = CurrentFolder(*file);
    while (find->next >= 0 && static_cast<std::size_t>(find->next) < folder.entries.size()) {
        const MagicFolderDesc::Entry & entry = folder.entries[find->next++];
        find->type = entry.folder ? MAGIC_FOLDER : MAGIC_EMITTER;
        if (find->mode & find->type) {
            find->name = entry.folder ? folder.folders[entry.index].name.c_str()
                                      : folder.emitters[entry.index]->name.c_str();
            return find->name;
        }
    }
    find->name = nullptr;
    return nullptr;
}

HM_EMITTER Magic_LoadEmitter(HM_FILE handle, const char * name)
{
    OpenFile * file = FindFile(handle);
    std::shared_ptr<const MagicEmitterDesc> desc;
    // The name is searched in the whole tree from the root, not in the current folder.
    if (!file || !name || !FindEmitterDesc(file->root, name, desc)) {
        return 0;
    }
    auto emitter = std::make_unique<LoadedEmitter>(desc);
    emitter->id = Lib().nextId++;
    // Each load of an emitter with an "atlas" entry adds a new static atlas and queues its own
    // CREATE, even for the same file.
    if (!desc->atlasFile.empty()) {
        const int atlas = AddAtlas(desc->atlasWidth, desc->atlasHeight, true, desc->atlasFile);
        SetFrame(*emitter, atlas, desc->frameX, desc->frameY);
    }
    const HM_EMITTER result = Lib().nextEmitter++;
    Lib().emitters.emplace(result, std::move(emitter));
    return result;
}

int Magic_GetStaticAtlasCount(HM_EMITTER handle)
{
    const LoadedEmitter * emitter = Find(handle);
    return emitter && !emitter->desc->atlasFile.empty() ? 1 : 0;
}

HM_EMITTER Magic_DuplicateEmitter(HM_EMITTER handle)
{
    const LoadedEmitter * original = Find(handle);
    if (!original) {
        return 0;
    }
    // The copy takes the original's simulation state, time, position, scale, loop mode and id, and
    // shares its desc.
    auto copy = std::make_unique<LoadedEmitter>(*original);
    // An emitter of its own, which asks the frame for its own share.
    copy->share = {};
    // The copy shares the original's atlas instead of getting a new one, so it is counted as one
    // more user.
    if (copy->atlas >= 0) {
        ++Lib().atlases[copy->atlas].users;
    }
    const HM_EMITTER result = Lib().nextEmitter++;
    Lib().emitters.emplace(result, std::move(copy));
    return result;
}

int Magic_UnloadEmitter(HM_EMITTER handle)
{
    LoadedEmitter * emitter = Find(handle);
    if (!emitter) {
        return MAGIC_ERROR;
    }
    // The atlas index is kept before the erase frees the emitter. ReleaseAtlas runs after the
    // erase, so its index shift no longer visits this emitter.
    const int atlas = emitter->atlas;
    // A draw in progress over this emitter is ended here, so Magic_GetNextParticleVertexes never
    // reads the freed emitter.
    if (Lib().drawing == emitter) {
        Lib().drawing = nullptr;
    }
    Lib().emitters.erase(handle);
    ReleaseAtlas(atlas);
    return MAGIC_SUCCESS;
}

const char * Magic_GetEmitterName(HM_EMITTER handle)
{
    const LoadedEmitter * emitter = Find(handle);
    return emitter ? emitter->desc->name.c_str() : nullptr;
}

unsigned Magic_GetEmitterID(HM_EMITTER handle)
{
    const LoadedEmitter * emitter = Find(handle);
    return emitter ? emitter->id : 0;
}

bool Magic_IsInterval1(HM_EMITTER handle)
{
    const LoadedEmitter * emitter = Find(handle);
    return emitter && emitter->desc->interval1 > 0.0f;
}

// The float argument is ignored. A snapshot that loads is taken as the state at interval1.
int Magic_EmitterToInterval1(HM_EMITTER handle, float, const char * snapshotFile)
{
    LoadedEmitter * emitter = Find(handle);
    if (!emitter) {
        return MAGIC_ERROR;
    }
    RestartFromBirth(*emitter);
    if (snapshotFile && LoadSnapshot(*emitter, snapshotFile)) {
        emitter->time = emitter->desc->interval1;
        return MAGIC_SUCCESS;
    }
    // Restarted a second time, so the steps begin from birth whatever a failed load changed.
    RestartFromBirth(*emitter);
    const unsigned wanted = emitter->desc->aheadSteps;
    const zyn::impl::ParticleParams & params = emitter->simulation.GetParams();
    // The current load budget grants at most wanted steps, at the per-step cost of these params.
    const unsigned steps = zyn::ParticleLoadBudget::Current().ForSteps(
        wanted, zyn::ParticleLoadBudget::StepCost(params.Cost()), params.line);
    const bool ended = !SimulateAhead(*emitter, steps);
    // time is set to interval1 even when the steps were cut short, so Magic_InInterval reports
    // true right away.
    emitter->time = emitter->desc->interval1;
    // A start-up cut short, by the game's end or by what other effects of the frame stepped
    // ahead before it, is no start-up to jump to: a later start with room goes the whole way
    // and keeps that. One that its file's reader cut goes as far in every start.
    if (!ended && steps == wanted && snapshotFile) {
        SaveSnapshot(*emitter, snapshotFile);
    }
    return MAGIC_SUCCESS;
}

int Magic_Restart(HM_EMITTER handle)
{
    LoadedEmitter * emitter = Find(handle);
    if (!emitter) {
        return MAGIC_ERROR;
    }
    RestartFromBirth(*emitter);
    return MAGIC_SUCCESS;
}

// With interval1 0, this is true from birth until the emitter finishes.
bool Magic_InInterval(HM_EMITTER handle)
{
    const LoadedEmitter * emitter = Find(handle);
    return emitter && !emitter->finished && emitter->time >= emitter->desc->interval1;
}

bool Magic_Update(HM_EMITTER handle, double milliseconds)
{
    LoadedEmitter * emitter = Find(handle);
    if (!emitter || emitter->finished) {
        return false;
    }
    // Milliseconds become seconds, for example 16 ms gives dt 0.016.
    const float dt = static_cast<float>(milliseconds / 1000.0);
    RestartLoop(*emitter);
    const ParticleSimulation & simulation = emitter->simulation;
    // The frame budget gives the step's particle limit, from this emitter's share, its Cost and
    // what the step demands for dt.
    Simulate(*emitter, dt,
             zyn::ParticleFrameBudget::Current().ForStep(emitter->share, simulation.GetParams().Cost(),
                                                         simulation.Demand(dt)));
    const bool emissionOver =
        emitter->interrupt || (emitter->loopMode == MAGIC_NOLOOP && emitter->simulation.IsEmissionOver());
    // Finished needs emission to be over (interrupted, or MAGIC_NOLOOP with emission ended) and no
    // particles left. A looping emitter finishes only once interrupted.
    emitter->finished = emissionOver && emitter->simulation.GetParticles().empty();
    return !emitter->finished;
}

int Magic_Stop(HM_EMITTER handle)
{
    LoadedEmitter * emitter = Find(handle);
    if (!emitter) {
        return MAGIC_ERROR;
    }
    // Clears the particles and marks the emitter finished. Magic_Update then returns false until
    // Magic_Restart or Magic_EmitterToInterval1 resets it.
    emitter->simulation.Reset();
    emitter->finished = true;
    return MAGIC_SUCCESS;
}

bool Magic_IsInterrupt(HM_EMITTER handle)
{
    const LoadedEmitter * emitter = Find(handle);
    return emitter && emitter->interrupt;
}

int Magic_SetInterrupt(HM_EMITTER handle, bool interrupt)
{
    LoadedEmitter * emitter = Find(handle);
    if (!emitter) {
        return MAGIC_ERROR;
    }
    emitter->interrupt = interrupt;
    return MAGIC_SUCCESS;
}

int Magic_SetEmitterPosition(HM_EMITTER handle, const MAGIC_POSITION * position)
{
    LoadedEmitter * emitter = Find(handle);
    if (!emitter || !position) {
        return MAGIC_ERROR;
    }
    emitter->position = *position;
    return MAGIC_SUCCESS;
}

int Magic_SetScale(HM_EMITTER handle, float scale)
{
    LoadedEmitter * emitter = Find(handle);
    if (!emitter) {
        return MAGIC_ERROR;
    }
    // Scale is used only when drawing and when asking the frame budget for a draw count, never in
    // the simulation.
    emitter->scale = scale;
    return MAGIC_SUCCESS;
}

float Magic_GetScale(HM_EMITTER handle)
{
    const LoadedEmitter * emitter = Find(handle);
    return emitter ? emitter->scale : 1.0f;
}

int Magic_SetLoopMode(HM_EMITTER handle, int mode)
{
    LoadedEmitter * emitter = Find(handle);
    // Only loop modes from MAGIC_NOLOOP to MAGIC_FOREVER are accepted.
    if (!emitter || mode < MAGIC_NOLOOP || mode > MAGIC_FOREVER) {
        return MAGIC_ERROR;
    }
    emitter->loopMode = mode;
    return MAGIC_SUCCESS;
}

int Magic_GetLoopMode(HM_EMITTER handle)
{
    const LoadedEmitter * emitter = Find(handle);
    return emitter ? emitter->loopMode : MAGIC_NOLOOP;
}

// The mode is accepted for a known emitter and otherwise ignored.
int Magic_SetEmitterDirectionMode(HM_EMITTER handle, int)
{
    return Find(handle) ? MAGIC_SUCCESS : MAGIC_ERROR;
}

int Magic_SetEmitterDirection(HM_EMITTER handle, float degrees)
{
    LoadedEmitter * emitter = Find(handle);
    if (!emitter) {
        return MAGIC_ERROR;
    }
    emitter->simulation.SetDirection(degrees);
    return MAGIC_SUCCESS;
}

float Magic_GetEmitterDirection(HM_EMITTER handle)
{
    const LoadedEmitter * emitter = Find(handle);
    return emitter ? emitter->simulation.GetParams().direction : 0.0f;
}

void Magic_SetCleverModeForAtlas(bool) {}

void Magic_SetStartingScaleForAtlas(float) {}

// The last two arguments are ignored. Unknown handles are skipped, as are emitters that
// BuildAtlasFor passes over.
int Magic_CreateAtlasesForEmitters(int width, int height, int count, const HM_EMITTER * emitters, int, float)
{
    if (width <= 0 || height <= 0 || count < 0 || (count > 0 && !emitters)) {
        return MAGIC_ERROR;
    }
    for (int i = 0; i < count; ++i) {
        if (LoadedEmitter * emitter = Find(emitters[i])) {
            BuildAtlasFor(*emitter, width, height);
        }
    }
    return MAGIC_SUCCESS;
}

int Magic_GetNextAtlasChange(MAGIC_CHANGE_ATLAS * change)
{
    Library & lib = Lib();
    if (!change || lib.changes.empty()) {
        return MAGIC_ERROR;
    }
    // The change is moved into current, so its file string and owner stay alive until the next
    // call, as the pointers handed out here need.
    lib.current = std::move(lib.changes.front());
    lib.changes.pop_front();
    *change = lib.current.record;
    change->file = lib.current.file.empty() ? nullptr : lib.current.file.c_str();
    // data and length are set only for a LOAD change that has an owner; other changes give the
    // record's own values.
    if (change->type == MAGIC_CHANGE_ATLAS_LOAD && lib.current.owner) {
        change->data = lib.current.owner->frameData.data();
        change->length = lib.current.owner->frameData.size();
    }
    return MAGIC_SUCCESS;
}

int Magic_CreateFirstRenderedParticlesList(HM_EMITTER handle, MAGIC_RENDERING * list)
{
    const LoadedEmitter * emitter = Find(handle);
    // drawing is reset even for an unknown handle, so a failed start leaves nothing to hand out.
    if (!list) {
        return MAGIC_ERROR;
    }
    *list = MAGIC_RENDERING();
    Lib().drawing = emitter;
    Lib().drawIndex = 0;
    if (!emitter) {
        return MAGIC_ERROR;
    }
    // The frame budget can allow fewer particles than are alive; only the first drawCount of them
    // are handed out.
    Lib().drawCount = zyn::ParticleFrameBudget::Current().ForDrawing(
        emitter->simulation.GetParticles().size(), emitter->simulation.GetParams().Cost(), emitter->scale);
    list->emitter = handle;
    list->count = static_cast<int>(Lib().drawCount);
    // The atlas index doubles as the texture id; -1 means no atlas.
    list->texture_id = emitter->atlas;
    list->intense = emitter->desc->intense;
    return MAGIC_SUCCESS;
}

int Magic_CreateNextRenderedParticlesList(MAGIC_RENDERING * list)
{
    // Every emitter draws as one list.
    if (list) {
        list->count = 0;
    }
    Lib().drawing = nullptr;
    return MAGIC_SUCCESS;
}

int Magic_GetNextParticleVertexes(MAGIC_PARTICLE_VERTEXES * out)
{
    Library & lib = Lib();
    if (!out || !lib.drawing || lib.drawIndex >= lib.drawCount) {
        return MAGIC_ERROR;
    }
    const LoadedEmitter & emitter = *lib.drawing;
    const zyn::impl::Particle & particle = emitter.simulation.GetParticles()[lib.drawIndex++];
    const float half = emitter.simulation.GetSize(particle) * emitter.scale * 0.5f;
    // Particle centres are scaled about the emitter's position. For example, with position
    // (100,100), a particle at (110,100), scale 2 and size 8: cx is 120, half is 8, and the quad
    // spans x 112 to 128.
    const float cx = emitter.position.x + (particle.x - emitter.position.x) * emitter.scale;
    const float cy = emitter.position.y + (particle.y - emitter.position.y) * emitter.scale;
    // The corners go (-,-), (+,-), (+,+), (-,+), with UVs from u0/v0 to u1/v1 in the same order.
    const float xs[4] = {cx - half, cx + half, cx + half, cx - half};
    const float ys[4] = {cy - half, cy - half, cy + half, cy + half};
    const float us[4] = {emitter.frameUV[0], emitter.frameUV[2], emitter.frameUV[2], emitter.frameUV[0]};
    const float vs[4] = {emitter.frameUV[1], emitter.frameUV[1], emitter.frameUV[3], emitter.frameUV[3]};
    for (int i = 0; i < 4; ++i) {
        out->vertex[i] = MAGIC_VERTEX{xs[i], ys[i], us[i], vs[i]};
    }
    float color[4];
    emitter.simulation.GetColor(particle, color);
    // The bytes go out as color[2], color[1], color[0], color[3], which swaps the first and third
    // components.
    out->color[0] = ToByte(color[2]);
    out->color[1] = ToByte(color[1]);
    out->color[2] = ToByte(color[0]);
    out->color[3] = ToByte(color[3]);
    return MAGIC_SUCCESS;
}
