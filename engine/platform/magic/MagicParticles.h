#pragma once

// The particle library for "ptc" effect files (the format is described in
// docs/particle-effects.md). It keeps loaded emitters and the texture atlases their frames
// go into, simulates each emitter deterministically and hands out its particles as quads
// of atlas frames. One library state serves the whole process; it is not thread-safe.

#include <cstddef>
#include <cstdint>

using HM_FILE = int;
using HM_EMITTER = int;

// Answers of the functions that report success or failure.
constexpr int MAGIC_SUCCESS = -1;
constexpr int MAGIC_ERROR = -2;

// Entry kinds of MAGIC_FIND_DATA; Magic_FindFirst's mode is a mask of them.
constexpr int MAGIC_FOLDER = 1;
constexpr int MAGIC_EMITTER = 2;

// Loop modes.
constexpr int MAGIC_NOLOOP = 0;
constexpr int MAGIC_LOOP = 1;
constexpr int MAGIC_FOREVER = 2;

// Kinds of MAGIC_CHANGE_ATLAS.
constexpr int MAGIC_CHANGE_ATLAS_CREATE = 0;
constexpr int MAGIC_CHANGE_ATLAS_DELETE = 1;
constexpr int MAGIC_CHANGE_ATLAS_LOAD = 2;
constexpr int MAGIC_CHANGE_ATLAS_CLEAN = 3;

struct MAGIC_FIND_DATA {
    int type = 0;
    const char * name = nullptr;
    // The library's place in the folder walk.
    int mode = 0;
    int next = 0;
};

struct MAGIC_POSITION {
    float x = 0.0f;
    float y = 0.0f;
};

struct MAGIC_CHANGE_ATLAS {
    int type = 0;
    int index = 0;
    // Create: the atlas size; load and clean: the frame's rectangle.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Create: the file name of a static atlas, or null; load: the frame picture's file name.
    const char * file = nullptr;
    // Load: the frame picture's encoded bytes (valid until the next call).
    const unsigned char * data = nullptr;
    std::size_t length = 0;
};

struct MAGIC_RENDERING {
    int count = 0;
    int texture_id = 0; // index of the atlas
    bool intense = false;
    // The library's place in the drawing.
    HM_EMITTER emitter = 0;
};

struct MAGIC_VERTEX {
    float x, y, u, v;
};

// Corners top-left, top-right, bottom-right, bottom-left; colour bytes blue, green, red, alpha.
struct MAGIC_PARTICLE_VERTEXES {
    MAGIC_VERTEX vertex[4];
    unsigned char color[4];
};

// Files. data must stay valid until the file is closed; 0 for bytes that are no "ptc" file.
HM_FILE Magic_OpenFileInMemory(const unsigned char * data, std::size_t size);
int Magic_CloseFile(HM_FILE file);
// A path relative to the current folder: a folder's name, or ".." for its parent.
int Magic_SetCurrentFolder(HM_FILE file, const char * path);
const char * Magic_FindFirst(HM_FILE file, MAGIC_FIND_DATA * find, int mode);
const char * Magic_FindNext(HM_FILE file, MAGIC_FIND_DATA * find);
// The first emitter of that name anywhere in the file; 0 when there is none.
HM_EMITTER Magic_LoadEmitter(HM_FILE file, const char * name);
int Magic_GetStaticAtlasCount(HM_EMITTER emitter);

// Emitters.
HM_EMITTER Magic_DuplicateEmitter(HM_EMITTER emitter);
int Magic_UnloadEmitter(HM_EMITTER emitter);
const char * Magic_GetEmitterName(HM_EMITTER emitter);
// Shared by an emitter and its duplicates.
unsigned Magic_GetEmitterID(HM_EMITTER emitter);
bool Magic_IsInterval1(HM_EMITTER emitter);
// Jumps to the start of the visible interval: from the snapshot file when it exists,
// else by simulating there and, with a file name, writing the snapshot.
int Magic_EmitterToInterval1(HM_EMITTER emitter, float speedFactor, const char * snapshotFile);
int Magic_Restart(HM_EMITTER emitter);
bool Magic_InInterval(HM_EMITTER emitter);
// false once the emitter has finished.
bool Magic_Update(HM_EMITTER emitter, double milliseconds);
int Magic_Stop(HM_EMITTER emitter);
bool Magic_IsInterrupt(HM_EMITTER emitter);
int Magic_SetInterrupt(HM_EMITTER emitter, bool interrupt);
int Magic_SetEmitterPosition(HM_EMITTER emitter, const MAGIC_POSITION * position);
int Magic_SetScale(HM_EMITTER emitter, float scale);
float Magic_GetScale(HM_EMITTER emitter);
int Magic_SetLoopMode(HM_EMITTER emitter, int mode);
int Magic_GetLoopMode(HM_EMITTER emitter);
int Magic_SetEmitterDirectionMode(HM_EMITTER emitter, int mode);
int Magic_SetEmitterDirection(HM_EMITTER emitter, float degrees);
float Magic_GetEmitterDirection(HM_EMITTER emitter);

// Atlases.
void Magic_SetCleverModeForAtlas(bool clever);
void Magic_SetStartingScaleForAtlas(float scale);
int Magic_CreateAtlasesForEmitters(int width, int height, int count, const HM_EMITTER * emitters, int frameStep,
                                   float scaleStep);
// MAGIC_SUCCESS while it returned a change.
int Magic_GetNextAtlasChange(MAGIC_CHANGE_ATLAS * change);

// Drawing.
int Magic_CreateFirstRenderedParticlesList(HM_EMITTER emitter, MAGIC_RENDERING * list);
int Magic_CreateNextRenderedParticlesList(MAGIC_RENDERING * list);
int Magic_GetNextParticleVertexes(MAGIC_PARTICLE_VERTEXES * vertexes);
