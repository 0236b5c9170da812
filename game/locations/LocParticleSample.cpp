/*
 * Holds one particle sample of a location. Read and Write carry its settings to and from an XML
 * node, and Read also records where File and Emitter stand in the data. InitializeRendering builds
 * an emitter template from a private node over the project's template, with the file, emitter
 * name, sound and optional flag given as fallbacks. CreateEffect makes sure a template exists,
 * clones it, places, scales and delays the clone, applies the settings that depend on the
 * emitter's kind, and wraps it in a LocParticleEffect on the chosen layer. DropRendering releases
 * the template, so the next EnsureRendering builds it again.
 */
#include "game/locations/LocParticleSample.h"

#include "engine/particles/TParticleEmitter.h"
#include "engine/particles/magic/MagicParticleEmitter.h"
#include "engine/particles/pyro/PyroParticleEmitter.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsNodeFallback.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/XmlValue.h"
#include "engine/screens/Screen.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocParticleEffect.h"
#include "game/locations/Location.h"

namespace TarnelCore {
namespace {

// Prefix joined to the sample's File for the Source fallback; for example File "fire.ptc" gives
// "gfx/project/effects/locations/fire.ptc".
const char c_EffectsFolder[] = "gfx/project/effects/locations/";
const char c_TemplatePath[] = "project/Screens/Location/ObjectTemplates/TParticleEmitter/LocParticleSample";
// The only StartCondition string Read recognises; Write stores it for any condition other than
// ParticleStartAuto.
const char c_OnExternalEvent[] = "OnExternalEvent";

// A node of its own over the project's template, so that the fallback set on it does not
// reach anyone else who reads the template.
zyn::RefCounterPtr<zyn::SettingsNode> MakeTemplateNode()
{
    zyn::RefCounterPtr<zyn::SettingsNode> project;
    // Without the project node the result is a bare node, so only the fallback's keys reach the
    // emitter.
    if (!zyn::ResourceLoader::Instance().Settings().GetSettingsNodeEx(zyn::XmlPath(c_TemplatePath), project)) {
        return new zyn::SettingsNode();
    }
    return new zyn::SettingsNode(std::vector<zyn::RefCounterPtr<zyn::SettingsNode>>{project}, nullptr);
}

// Where the node's child stands in its data document, "" without one.
std::string WhereChild(const zyn::XmlNode & node, const char * name)
{
    zyn::RefCounterPtr<zyn::XmlNode> child;
    return node.GetChild(name, child) ? child->Where() : std::string();
}

} // namespace

LocParticleSample::LocParticleSample(Location & location) : m_Location(location) {}

LocParticleSample::~LocParticleSample() = default;

// Each optional key is compared with the same default that Read uses, so a key left out reads back
// as the value it had.
void LocParticleSample::Write(zyn::XmlNode & node) const
{
    node.SetString("Name", m_Name);
    node.SetString("File", m_File);
    if (!m_Emitter.empty()) {
        node.SetString("Emitter", m_Emitter);
    }
    if (!m_Layer.empty()) {
        node.SetString("Layer", m_Layer);
    }
    node.SetValue("Position", m_Position);
    if (m_Scaling != 1.0f) {
        node.SetValue("Scaling", m_Scaling);
    }
    if (m_Rotation != 0.0f) {
        node.SetValue("Rotation", m_Rotation);
    }
    if (m_StartDelay != 0.0f) {
        node.SetValue("StartDelay", m_StartDelay);
    }
    if (m_RestartDelay != -1.0f) {
        node.SetValue("RestartDelay", m_RestartDelay);
    }
    if (m_Infinite) {
        node.SetValue("Infinite", true);
    }
    if (m_Optional) {
        node.SetValue("Optional", true);
    }
    if (m_Bound) {
        // The key is spelled "Binded" both here and in Read.
        node.SetValue("Binded", true);
    }
    if (m_Persistent) {
        node.SetValue("Persistent", true);
    }
    // Any condition other than ParticleStartAuto is stored as the one OnExternalEvent string, so
    // it reads back as ParticleStartOnExternalEvent.
    if (m_StartCondition != ParticleStartAuto) {
        node.SetString("StartCondition", c_OnExternalEvent);
    }
    if (!m_Sound.empty()) {
        node.SetString("CadiStart", m_Sound);
    }
}

void LocParticleSample::Read(const zyn::XmlNode & node)
{
    m_Name = node.GetString("Name", std::string());
    m_File = node.GetString("File", std::string());
    m_Emitter = node.GetString("Emitter", std::string());
    // Empty when the key is missing.
    m_FileWhere = WhereChild(node, "File");
    m_EmitterWhere = WhereChild(node, "Emitter");
    m_Layer = node.GetString("Layer", std::string());
    m_Position = node.GetValue("Position", zyn::PointT<float>());
    m_Scaling = node.GetValue("Scaling", 1.0f);
    m_Rotation = node.GetValue("Rotation", 0.0f);
    m_StartDelay = node.GetValue("StartDelay", 0.0f);
    m_RestartDelay = node.GetValue("RestartDelay", -1.0f);
    m_Infinite = node.GetValue("Infinite", false);
    m_Optional = node.GetValue("Optional", false);
    // Must come after Layer is read, because SetBound keeps the flag only while a layer is named;
    // read earlier, it would see the previous layer.
    SetBound(node.GetValue("Binded", false));
    m_Persistent = node.GetValue("Persistent", false);
    // Any other string, including an empty or misspelled one, gives ParticleStartAuto.
    m_StartCondition = node.GetString("StartCondition", std::string()) == c_OnExternalEvent
                           ? ParticleStartOnExternalEvent
                           : ParticleStartAuto;
    m_Sound = node.GetString("CadiStart", std::string());
}

void LocParticleSample::InitializeRendering(zyn::Screen & screen)
{
    // Returns before touching m_pTemplate, so a template built for an earlier file stays.
    if (m_File.empty()) {
        return;
    }
    const zyn::RefCounterPtr<zyn::SettingsNodeSimpleFallback> fallback = new zyn::SettingsNodeSimpleFallback;
    // The File location goes with the Source fallback, so the emitter's errors can name the
    // settings line.
    fallback->AddFallback("Source", c_EffectsFolder + m_File, m_FileWhere);
    fallback->AddFallback("EmitterName", m_Emitter, m_EmitterWhere);
    fallback->AddFallback("Sound", m_Sound);
    fallback->AddFallback("Optional", zyn::ToXml(m_Optional));
    // A new node on each call keeps this sample's fallback off the shared project template.
    const zyn::RefCounterPtr<zyn::SettingsNode> node = MakeTemplateNode();
    node->SetFallback(fallback.Get());
    // The old template is released before the new emitter is built, so a throwing constructor
    // leaves the sample without a template.
    m_pTemplate.Reset();
    m_pTemplate = new zyn::TParticleEmitter(screen, *node);
}

void LocParticleSample::TryInitializeRendering(zyn::Screen & screen, LocParticleSample & sample)
{
    // A failure after the reset leaves m_pTemplate null, so the next CreateEffect tries the build
    // again through EnsureRendering.
    try {
        sample.InitializeRendering(screen);
    } catch (const zyn::Exception &) {
        // The sample stays without template; every later start tries again.
    }
}

void LocParticleSample::EnsureRendering()
{
    if (m_pTemplate) {
        return;
    }
    // Builds on the location's screen and returns even when File is empty; CreateEffect then
    // reports the missing file.
    if (zyn::Screen * screen = m_Location.GetScreen()) {
        InitializeRendering(*screen);
        return;
    }
    zyn::ExceptionStream() << "LocParticleSample::InitializeRendering() was not called." << zyn::ExceptionStreamEnd;
}

void LocParticleSample::DropRendering()
{
    m_pTemplate.Reset();
}

zyn::RefCounterPtr<LocParticleEffect> LocParticleSample::CreateEffect()
{
    // Runs first, so a missing screen is reported before any layer error.
    EnsureRendering();
    LocLayer * layer = &m_Location.GetRootLayer();
    // Without a Layer the effect goes on the root layer in the overlay pass; a named Layer is
    // looked up under the root and drawn in LocRenderLayerTop.
    int renderLayer = LocRenderLocationOverlayTop;
    if (!m_Layer.empty()) {
        layer = m_Location.GetRootLayer().FindChild(m_Layer);
        renderLayer = LocRenderLayerTop;
        if (!layer) {
            zyn::ExceptionStream() << "Invalid drawing layer: '" << m_Layer << "'." << zyn::ExceptionStreamEnd;
        }
    }
    if (!m_pTemplate) {
        // A sample without file has nothing to clone.
        zyn::ExceptionStream() << "Particle sample has no effect file: '" << m_Name << "'." << zyn::ExceptionStreamEnd;
    }
    const zyn::RefCounterPtr<zyn::TObject> copy = m_pTemplate->Clone();
    // The static_cast relies on the clone of a TParticleEmitter being a TParticleEmitter.
    const zyn::RefCounterPtr<zyn::TParticleEmitter> clone = static_cast<zyn::TParticleEmitter *>(copy.Get());
    zyn::ParticleEmitter & emitter = clone->GetEmitter();
    // Position, scaling and start delay apply to every emitter kind; the settings that depend on
    // the kind follow in ApplyEmitterKind.
    emitter.Placement().SetAbsoluteOrigin();
    emitter.Placement().SetPosition(m_Position, zyn::e_ValueTerm::Term0);
    emitter.SetScaling(m_Scaling);
    emitter.SetStartDelay(m_StartDelay);
    ApplyEmitterKind(*clone);
    return new LocParticleEffect(*this, *clone, *layer, renderLayer);
}

// Magic emitters take the restart delay, the loop mode and the rotation added to the template's
// own direction (for example a direction of 90 with Rotation 45 gives 135). Pyro emitters take
// only a restart delay: -1 when Infinite, else m_RestartDelay. Other kinds keep the template's
// values.
void LocParticleSample::ApplyEmitterKind(zyn::TParticleEmitter & clone) const
{
    zyn::ParticleEmitter & emitter = clone.GetEmitter();
    if (auto * magic = dynamic_cast<zyn::MagicParticleEmitter *>(&emitter)) {
        magic->SetRestartDelay(m_RestartDelay);
        magic->SetLoopMode(m_Infinite ? zyn::e_MagicLoopMode::Forever : zyn::e_MagicLoopMode::None);
        magic->SetDirection(magic->GetDirection() + m_Rotation);
        return;
    }
    if (dynamic_cast<zyn::PyroParticleEmitter *>(&emitter)) {
        emitter.SetRestartDelay(m_Infinite ? -1.0f : m_RestartDelay);
    }
}

} // namespace TarnelCore
