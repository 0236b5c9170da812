/*
 * Loads a "ptc" file into the particle manager that all such files share, and hands out duplicates
 * of its emitters. The first file made creates the shared manager and each file holds one
 * reference on it; the last file destroyed drops it. The constructor reads the bytes, checks them,
 * and loads every emitter found in the file's folder tree as a template. It then builds the
 * atlases those templates need. Emitters made from the file are duplicates of these templates, and
 * removing any of them updates the atlases again.
 */
#include "engine/particles/magic/MagicParticleEffectsFile.h"

#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/particles/magic/MP_Emitter.h"
#include "engine/particles/magic/MP_Factory_WRAP.h"
#include "engine/particles/magic/MP_Manager.h"
#include "engine/particles/magic/MP_ManagerSentry.h"
#include "engine/particles/magic/MagicParticleEmitter.h"
#include "engine/platform/magic/MagicFileFormat.h"
#include "engine/platform/magic/MagicParticles.h"
#include "engine/platform/particlesim/EffectTextReader.h"
#include "engine/runtime/DataLimits.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/InputStream.h"
#include "engine/runtime/ParticleBudget.h"

#include <algorithm>

namespace zyn {

// Stays null until the first file's constructor runs, and goes back to null when the last
// reference is released.
MP_ManagerSentry * MagicParticleEffectsFile::s_pSentry = nullptr;

namespace {

// The side of the atlases: a frame of every size that an effect file may ask for fits one.
unsigned MaxAtlasSize()
{
    // The atlas side is the largest image an effect file may declare, so any frame can fit in one
    // atlas.
    return static_cast<unsigned>(impl::EffectLimit("image").high);
}

} // namespace

MagicParticleEffectsFile::MagicParticleEffectsFile(Renderer & renderer, InputStream & stream, const std::string & name)
    : m_pRenderer(&renderer), m_Name(name)
{
    // Read before joining the manager, so a failing stream leaves nothing to undo.
    std::vector<unsigned char> bytes;
    // If this read throws, no reference has been taken yet, so the destructor has nothing to give
    // back.
    stream.ReadAll(bytes);
    if (!s_pSentry) {
        // The atlases are square, and their side is the smaller of the renderer's texture limit
        // and the effect limit: for example 4096 and 2048 give 2048 × 2048.
        const int side = static_cast<int>(std::min(renderer.GetGraphicFactory().GetMaxTextureSize(), MaxAtlasSize()));
        s_pSentry = new MP_ManagerSentry(MagicParticleEmitter::IsMultiRenderersSupportEnabled(), side, side);
    }
    // Each file takes a reference even if its bytes are refused later, because the destructor
    // always releases one.
    s_pSentry->AddRef();
    s_pSentry->GetFactory().RegisterRenderer(renderer);

    // The library keeps no reasons, so the file is read here too for the lines that its maker
    // must mend or that were cut down.
    impl::MagicFolderDesc read;
    std::string error;
    if (!impl::ReadMagicFile(bytes.data(), bytes.size(), read, error)) {
        // The refusal is reported and the file stays open with zero templates; it does not throw.
        DataMistakes::Report("The particle effects file '" + name + "' is refused, " + error +
                             "; it has no emitters.");
        return;
    }
    ParticleBudget::Report(name, read.notes);
    const HM_FILE file = Magic_OpenFileInMemory(bytes.data(), bytes.size());
    // A handle of 0 means the library refused the bytes, so the file ends up with no emitters and
    // no report.
    if (file == 0) {
        return;
    }
    const std::size_t slash = name.rfind('/');
    // Keeps the trailing slash: "fx/fire.ptc" gives "fx/", and a bare "fire.ptc" gives an empty
    // folder.
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::vector<std::string> names;
    CollectNames(file, std::string(), names);
    MP_Manager & manager = s_pSentry->GetManager();
    for (const std::string & emitterName : names) {
        // Names the library refuses are skipped, so GetEmitterCount can be smaller than the number
        // of names found.
        if (MP_Emitter * emitter = manager.LoadEmitter(file, emitterName)) {
            m_Templates.push_back(emitter);
        }
    }
    // Atlases are built while the file is still open, and only after that is it closed.
    manager.UpdateAtlases(folder);
    Magic_CloseFile(file);
}

MagicParticleEffectsFile::~MagicParticleEffectsFile()
{
    if (!s_pSentry) {
        return;
    }
    // Templates go first, then the atlases are updated so that changes caused by the removal are
    // applied, and only then is the renderer unregistered.
    MP_Manager & manager = s_pSentry->GetManager();
    for (MP_Emitter * emitter : m_Templates) {
        manager.RemoveEmitter(emitter);
    }
    m_Templates.clear();
    manager.UpdateAtlases(std::string());
    s_pSentry->GetFactory().UnregisterRenderer(*m_pRenderer);
    if (s_pSentry->Release() == 0) {
        s_pSentry = nullptr;
    }
}

void MagicParticleEffectsFile::CollectNames(int file, const std::string & path, std::vector<std::string> & names) const
{
    // Walks folders depth-first from the current folder and returns to the parent with "..", so
    // each recursive call leaves the position it was given.
    Magic_SetCurrentFolder(file, path.c_str());
    MAGIC_FIND_DATA find;
    for (const char * entry = Magic_FindFirst(file, &find, MAGIC_FOLDER | MAGIC_EMITTER); entry;
         entry = Magic_FindNext(file, &find)) {
        if (find.type == MAGIC_FOLDER) {
            CollectNames(file, entry, names);
        } else {
            names.push_back(entry);
        }
    }
    Magic_SetCurrentFolder(file, "..");
}

std::string MagicParticleEffectsFile::GetEmitterName(unsigned index) const
{
    // An index out of range, or a template with no name, gives an empty string.
    if (index >= m_Templates.size()) {
        return std::string();
    }
    const char * name = Magic_GetEmitterName(m_Templates[index]->GetHandle());
    return name ? name : std::string();
}

void MagicParticleEffectsFile::CreateEmitter(const std::string & name, RefCounterPtr<ParticleEmitter> & out)
{
    out = new MagicParticleEmitter(*this, name);
}

MP_Emitter * MagicParticleEffectsFile::CreateMagicEmitter(const std::string & name) const
{
    // The first template whose library name matches exactly is duplicated; if none matches, the
    // result is null.
    for (MP_Emitter * emitter : m_Templates) {
        const char * templateName = Magic_GetEmitterName(emitter->GetHandle());
        if (templateName && name == templateName) {
            return s_pSentry->GetManager().DuplicateEmitter(*emitter);
        }
    }
    return nullptr;
}

void MagicParticleEffectsFile::DestroyMagicEmitter(MP_Emitter * emitter) const
{
    MP_Manager & manager = s_pSentry->GetManager();
    manager.RemoveEmitter(emitter);
    manager.UpdateAtlases(std::string());
}

} // namespace zyn
