/*
 * Checks how .pyro effect files are read and played through a recording renderer. Each test builds
 * a file image in memory or on disk, opens it as a PyroParticleEffectsFile, creates emitters from
 * it by name, then animates and renders them. The checks read the renderer's draw log and its
 * "PyroParticleLibrary" data slot. That slot is filled by the first open file and emptied when the
 * last one goes. The vertex buffer tests drive PyroVertexBufferImpl directly and look at the bytes
 * it hands to the renderer.
 */
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/particles/pyro/PyroParticleEffectsFile.h"
#include "engine/particles/pyro/PyroParticleEmitter.h"
#include "engine/particles/pyro/PyroVertexBufferImpl.h"
#include "engine/platform/pyro/PyroEmitterImpl.h"
#include "engine/resources/SettingsNode.h"
#include "engine/runtime/MemoryInputStream.h"

#include "support/ParticleEffectFiles.h"
#include "support/RecordingFixture.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <list>
#include <string>

namespace zyn {
namespace {

using ::testing::HasSubstr;

// Fixture that opens effect files from strings and turns created emitters back into the Pyro type.
class PyroParticlesTest : public ::testing::Test {
protected:
    // The name given here is the one error messages end with, as " File: 'fx/fire.pyro'.".
    RefCounterPtr<PyroParticleEffectsFile> Open(const std::string & bytes, const std::string & name = "fx/fire.pyro")
    {
        // The bytes are kept in a list, whose elements never move on push_back, so the pointer
        // handed to the stream stays valid for the fixture's whole life.
        m_Bytes.push_back(bytes);
        const std::string & kept = m_Bytes.back();
        RefCounterPtr<MemoryInputStream> stream(new MemoryInputStream(
            reinterpret_cast<const unsigned char *>(kept.data()), static_cast<unsigned>(kept.size()), name));
        return RefCounterPtr<PyroParticleEffectsFile>(new PyroParticleEffectsFile(*setup.renderer, *stream, name));
    }

    // CreateEmitter fills a base-class pointer and throws "Emitter not found: '<name>'" for an
    // unknown name. The static_cast relies on this file type producing PyroParticleEmitter
    // objects.
    RefCounterPtr<PyroParticleEmitter> Emitter(PyroParticleEffectsFile & file, const std::string & name)
    {
        RefCounterPtr<ParticleEmitter> emitter;
        file.CreateEmitter(name, emitter);
        return RefCounterPtr<PyroParticleEmitter>(static_cast<PyroParticleEmitter *>(emitter.Get()));
    }

    // Builds one emitter named "burst" that throws 10 particles at once, with no steady rate, zero
    // speed, size 8 and an orange colour. Extra keys are appended after these defaults.
    static std::string Burst(const std::vector<std::string> & extra = {})
    {
        std::vector<std::string> keys = {"burst 10", "rate 0", "life 1 1", "speed 0 0", "size 8 8",
                                         "color 1 0.5 0 1 1 0.5 0 1"};
        keys.insert(keys.end(), extra.begin(), extra.end());
        return test::EffectEmitter("burst", keys);
    }

    test::ScopedDataLocation location{false};
    // Supplies the recording renderer whose draw log and data slots the tests read.
    test::RecordingSetup setup;

private:
    std::list<std::string> m_Bytes;
};

TEST_F(PyroParticlesTest, TheKitChecksTheHeader)
{
    struct Case {
        std::string bytes;
        std::string message;
    };
    // Each image must fail to open with its message, followed by the file-name suffix added in the
    // loop below.
    const Case cases[] = {
        {test::PyroFile("", 0x23fff), "File was saved using old Pyro editor. Please, update this .pyro file."},
        {test::PyroFile("", 0x24001),
         "File was saved using new Pyro editor. Please, make sure your are using SDK from the same distribution."},
        {"PYRA" + test::PyroFile("").substr(4), "Invalid .pyro file ID"},
        {"PYRO\x00\x40", "Invalid or corrupted .pyro file (no version)"},
        {test::PyroFile("emitter a\n  rate x\nend\n"), "Invalid or corrupted .pyro file (line 3: 'rate' needs a number from 0 to 100000)"},
        {test::PyroFile("emitter a\n  size 0x8 8\nend\n"),
         "Invalid or corrupted .pyro file (line 3: 'size' needs 2 numbers, each a number from 0 to 4096)"},
        {test::PyroFile("emitter a\n  wobble 1\nend\n"), "Invalid or corrupted .pyro file (line 3: unknown key 'wobble')"},
        {test::PyroFile("emitter a\n  rate 1\n"), "Invalid or corrupted .pyro file (line 3: emitter 'a' has no 'end')"},
        {test::PyroFile("shape s 100\nabc"), "Invalid or corrupted .pyro file (line 2: shape 's' is cut short)"},
        {test::PyroFile("emitter a\n  shape none\nend\n"),
         "Invalid or corrupted .pyro file (line 3: 'shape' names no shape defined above)"},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(test::ThrownMessage([&] { Open(c.bytes); }), c.message + " File: 'fx/fire.pyro'.");
    }
    // A failed open gives the library back.
    EXPECT_EQ(setup.renderer->GetData("PyroParticleLibrary"), nullptr);
    RefCounterPtr<PyroParticleEffectsFile> file = Open(test::PyroFile(Burst()));
    EXPECT_EQ(file->GetEmitterCount(), 1u);
    EXPECT_EQ(file->GetEmitterName(0), "burst");
    // An index past the emitter count gives an empty name rather than throwing.
    EXPECT_EQ(file->GetEmitterName(1), "");
    EXPECT_EQ(test::ThrownMessage([&] { Emitter(*file, "other"); }), "Emitter not found: 'other'");
}

TEST_F(PyroParticlesTest, APathIsReadByTheKit)
{
    test::TempFolder folder;
    test::WriteFileBytes(folder / "a.pyro", test::PyroFile(Burst()));
    // The path constructor reads the file itself and needs no stream.
    RefCounterPtr<PyroParticleEffectsFile> file(new PyroParticleEffectsFile(*setup.renderer, folder / "a.pyro"));
    EXPECT_EQ(file->GetEmitterName(0), "burst");
    const std::string missing = folder / "none.pyro";
    // A missing path names the file in the message itself and again in the usual suffix.
    EXPECT_EQ(test::ThrownMessage([&] { PyroParticleEffectsFile(*setup.renderer, missing); }),
              "Unable to open .pyro file '" + missing + "' File: '" + missing + "'.");
}

// The library pointer is stored on the renderer. It outlives the first file because the second
// still holds it, and it is gone only once both are released.
TEST_F(PyroParticlesTest, FilesOfOneRendererShareOneLibrary)
{
    RefCounterPtr<PyroParticleEffectsFile> first = Open(test::PyroFile(Burst()));
    void * library = setup.renderer->GetData("PyroParticleLibrary");
    ASSERT_NE(library, nullptr);
    RefCounterPtr<PyroParticleEffectsFile> second = Open(test::PyroFile(Burst()));
    EXPECT_EQ(setup.renderer->GetData("PyroParticleLibrary"), library);
    first.Reset();
    EXPECT_EQ(setup.renderer->GetData("PyroParticleLibrary"), library);
    second.Reset();
    EXPECT_EQ(setup.renderer->GetData("PyroParticleLibrary"), nullptr);
}

TEST_F(PyroParticlesTest, ParticlesAreTintedQuadsAroundTheAnchorAndRepeatForASeed)
{
    const std::vector<std::uint8_t> png = test::SolidPng(4, 4, Color::White());
    RefCounterPtr<PyroParticleEffectsFile> file = Open(test::PyroFile(
        test::EmbeddedBlock("shape dot", png) + Burst({"shape dot", "speed 10 20", "seed 5"})));
    RefCounterPtr<PyroParticleEmitter> a = Emitter(*file, "burst");
    RefCounterPtr<PyroParticleEmitter> b = Emitter(*file, "burst");
    for (PyroParticleEmitter * emitter : {a.Get(), b.Get()}) {
        emitter->Placement().SetPosition(100.0f, 50.0f, e_ValueTerm::Term0);
        emitter->SetTintColor(Color(255, 255, 255, 128));
        // After 0.1 s the burst has put out all 10 particles, so each render draws 10 quads of 4
        // vertices, which is 40.
        emitter->Animate(0.1f);
        emitter->Render();
    }
    const auto & draws = setup.renderer->GetDrawLog();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(a->GetParticleCount(), 10);
    const impl::DrawRecord & draw = draws[0];
    EXPECT_EQ(draw.vertexFormat, c_ParticleVertexFormat);
    EXPECT_EQ(draw.count, 40u);
    EXPECT_NE(draw.texture1, nullptr);
    EXPECT_EQ(draw.params.destBlend, e_Blend::InvSrcAlpha);
    // Vertices come in groups of four per quad. The first is the top-left corner and the third the
    // bottom-right one.
    for (unsigned i = 0; i < draw.count; i += 4) {
        const auto & topLeft = draw.VertexAt<ParticleVertex>(i);
        const auto & bottomRight = draw.VertexAt<ParticleVertex>(i + 2);
        // At speed 10 to 20, a particle moves at most 2 units in 0.1 s, hence the tolerance around
        // the anchor.
        EXPECT_NEAR((topLeft.x + bottomRight.x) / 2, 100.0f, 2.0f);
        EXPECT_NEAR((topLeft.y + bottomRight.y) / 2, 50.0f, 2.0f);
        EXPECT_FLOAT_EQ(bottomRight.x - topLeft.x, 8.0f);
        // The colour (1, 0.5, 0, 1) is scaled by the tint alpha 128/255. Red stays 255, green is
        // 0.5 × 255 ≈ 128, blue is 0, and alpha becomes 1 × 128 = 128.
        EXPECT_EQ(topLeft.color[0], 255);
        EXPECT_EQ(topLeft.color[1], 128);
        EXPECT_EQ(topLeft.color[2], 0);
        EXPECT_EQ(topLeft.color[3], 128);
        EXPECT_EQ(bottomRight.u, 1.0f);
    }
    // Same seed and same steps give byte-identical vertex data for both emitters.
    EXPECT_EQ(draws[0].vertices, draws[1].vertices);
}

TEST_F(PyroParticlesTest, ScaleMultipliesTheDrawingAndAScaleOfZeroIsSafe)
{
    RefCounterPtr<PyroParticleEffectsFile> file = Open(test::PyroFile(Burst()));
    for (float scale : {2.0f, 0.0f}) {
        // Clearing the log makes index 0 the draw of this pass.
        setup.renderer->ClearLogs();
        RefCounterPtr<PyroParticleEmitter> emitter = Emitter(*file, "burst");
        emitter->Placement().SetPosition(100.0f, 50.0f, e_ValueTerm::Term0);
        emitter->SetScaling(scale);
        EXPECT_FLOAT_EQ(emitter->GetScaling(), scale);
        emitter->Animate(0.1f);
        emitter->Render();
        ASSERT_EQ(setup.renderer->GetDrawLog().size(), 1u);
        const impl::DrawRecord & draw = setup.renderer->GetDrawLog()[0];
        const auto & topLeft = draw.VertexAt<ParticleVertex>(0);
        const auto & bottomRight = draw.VertexAt<ParticleVertex>(2);
        EXPECT_TRUE(std::isfinite(topLeft.x) && std::isfinite(topLeft.y));
        // Size 8 at scale 2 gives a quad 16 wide. Scale 0 collapses it to width 0, yet its
        // coordinates must stay finite.
        EXPECT_FLOAT_EQ(bottomRight.x - topLeft.x, 8.0f * scale);
        if (scale != 0.0f) {
            EXPECT_FLOAT_EQ((topLeft.x + bottomRight.x) / 2, 100.0f);
        }
    }
}

TEST_F(PyroParticlesTest, StoppingLetsParticlesPlayOutUnlessTheCountIsExact)
{
    RefCounterPtr<PyroParticleEffectsFile> file = Open(test::PyroFile(Burst({"duration 0", "rate 20"})));
    RefCounterPtr<PyroParticleEmitter> playsOut = Emitter(*file, "burst");
    // "duration 0" makes the emitter endless.
    EXPECT_TRUE(playsOut->IsEndless());
    playsOut->SetRestartDelay(0.0f);
    EXPECT_TRUE(playsOut->IsAlive());
    playsOut->Animate(0.5f);
    playsOut->SetEmitting(false);
    int steps = 0;
    // With emission off, particles of life 1 die out over several 0.1 s steps. The loop is capped
    // so that a stuck emitter fails the test instead of hanging it.
    while (playsOut->IsAlive() && steps < 100) {
        playsOut->Animate(0.1f);
        ++steps;
    }
    EXPECT_GT(steps, 3);
    EXPECT_LT(steps, 100);
    EXPECT_EQ(playsOut->GetParticleCount(), 0);
    // Even with a restart delay of 0, a further second does not bring it back to life.
    playsOut->Animate(1.0f);
    EXPECT_FALSE(playsOut->IsAlive());

    RefCounterPtr<SettingsNode> node(new SettingsNode(
        SettingsNode::DataNodes{test::ParseXml("<E><ExactParticleCountEmitter>true</ExactParticleCountEmitter></E>")},
        nullptr));
    RefCounterPtr<PyroParticleEmitter> exact = Emitter(*file, "burst");
    // With ExactParticleCountEmitter set, stopping emission kills the emitter at once, and a
    // render draws nothing at all.
    exact->SetSpecialParameters(*node);
    exact->Animate(0.5f);
    exact->SetEmitting(false);
    EXPECT_FALSE(exact->IsAlive());
    setup.renderer->ClearLogs();
    exact->Render();
    EXPECT_TRUE(setup.renderer->GetDrawLog().empty());
}

TEST_F(PyroParticlesTest, TintAndColoursStayWithinOne)
{
    RefCounterPtr<PyroParticleEffectsFile> file =
        Open(test::PyroFile(test::EffectEmitter("hot", {"burst 1", "color 3 2 1 5 3 2 1 5"})));
    RefCounterPtr<PyroParticleEmitter> emitter = Emitter(*file, "hot");
    emitter->Animate(0.01f);
    emitter->Render();
    const auto & vertex = setup.renderer->GetDrawLog().at(0).VertexAt<ParticleVertex>(0);
    EXPECT_EQ(vertex.color[0], 255);
    EXPECT_EQ(vertex.color[3], 255);

    PyroParticles::PyroEmitterDesc desc;
    // A kit emitter built directly from a default description, with null arguments, is enough to
    // test the tint clamp.
    PyroParticles::PyroEmitterImpl kit(desc, nullptr, nullptr);
    // Each channel is clamped to [0, 1], so 2 becomes 1 and -1 becomes 0, while 0.5 and 1 pass
    // through.
    kit.SetTintColor(2.0f, -1.0f, 0.5f, 1.0f);
    float tint[4];
    kit.GetTintColor(tint[0], tint[1], tint[2], tint[3]);
    EXPECT_THAT(tint, ::testing::ElementsAre(1.0f, 0.0f, 0.5f, 1.0f));
    // The engine emitter returns its tint and air vector exactly as set.
    emitter->SetTintColor(Color(10, 20, 30, 40));
    EXPECT_EQ(emitter->GetTintColor(), Color(10, 20, 30, 40));
    emitter->SetAirVector(PointT<float>(3.0f, -4.0f));
    EXPECT_EQ(emitter->GetAirVector(), PointT<float>(3.0f, -4.0f));
}

TEST_F(PyroParticlesTest, AShapeTheEngineCannotDecodeStaysUntextured)
{
    RefCounterPtr<PyroParticleEffectsFile> file = Open(
        test::PyroFile(test::EmbeddedBlock("shape broken", {1, 2, 3}) + Burst({"shape broken"})));
    RefCounterPtr<PyroParticleEmitter> emitter = Emitter(*file, "burst");
    emitter->Animate(0.1f);
    emitter->Render();
    ASSERT_EQ(setup.renderer->GetDrawLog().size(), 1u);
    EXPECT_EQ(setup.renderer->GetDrawLog()[0].texture1, nullptr);
}

TEST_F(PyroParticlesTest, VertexBuffersDropTheFourthPositionValue)
{
    namespace kit = PyroParticles::PyroGraphics;
    // x, y, z, w, colour: the engine keeps x, y, z and the colour.
    const unsigned flags = kit::c_VertexPosition | kit::c_VertexPosition4 | kit::c_VertexColor;
    EXPECT_EQ(impl::PyroVertexBufferImpl::ToEngineFormat(flags), 0x03u);
    // Four vertices of 20 bytes each: x, y, z and w as floats, then 4 colour bytes.
    impl::PyroVertexBufferImpl buffer(*setup.renderer, 4, 20, flags);
    float source[4][5];
    for (int i = 0; i < 4; ++i) {
        const float values[5] = {float(i), float(i) + 0.5f, 0.0f, 99.0f, 0.0f};
        std::memcpy(source[i], values, sizeof(values));
        // The colour bytes go into the fifth 4-byte slot of each source vertex.
        std::memcpy(&source[i][4], "\x01\x02\x03\x04", 4);
    }
    // Write returns 0 when the data fits the buffer.
    ASSERT_EQ(buffer.Write(source, 0, sizeof(source), true), 0);
    RenderingParams params;
    buffer.GetPrimitiveRenderer()->RenderPrimitives(0, 4, params);
    const impl::DrawRecord & draw = setup.renderer->GetDrawLog().at(0);
    // Each engine vertex is 16 bytes: three floats (12 bytes), then the colour, with w dropped.
    ASSERT_EQ(draw.vertices.size(), 4u * 16u);
    float position[3];
    // Vertex 2 starts at byte 32. Its x is 2 and its y 2.5, and byte 12 within it is the first
    // colour byte, 1.
    std::memcpy(position, draw.vertices.data() + 16 * 2, sizeof(position));
    EXPECT_EQ(position[0], 2.0f);
    EXPECT_EQ(position[1], 2.5f);
    EXPECT_EQ(draw.vertices[16 * 2 + 12], 1);
    // A kit size that does not fit its flags is refused rather than written past the end.
    impl::PyroVertexBufferImpl wrong(*setup.renderer, 4, 40, kit::c_VertexPosition);
    EXPECT_EQ(wrong.Write(source, 0, 40, true), 1);
}

} // namespace
} // namespace zyn
