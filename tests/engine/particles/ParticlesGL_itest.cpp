/*
 * Draws particle effects from both file formats into a real 256×256 window and counts pixel
 * colours on screenshots of the back buffer. Effect files are built from PNGs made by ImageMagick,
 * written into the game data folder and loaded through the particle factory, which picks the
 * reader by extension. Each test places and steps its emitters, then renders them inside one
 * captured frame. Tests are skipped when no GL window or convert program is available.
 */
#include "engine/graphics/pictures/Image.h"
#include "engine/particles/ParticleEffectsFile.h"
#include "engine/particles/ParticleFactory.h"
#include "engine/particles/magic/MagicParticleEmitter.h"
#include "engine/particles/pyro/PyroParticleEmitter.h"
#include "engine/resources/ResourceLocator.h"

#include "support/GLSetup.h"
#include "support/GameDataFolder.h"
#include "support/OutsideTools.h"
#include "support/ParticleEffectFiles.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using test::RunCommand;

// Particles on a real window under the X server, checked on screenshots of the back buffer.
class ParticlesGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both guards skip the test when the GL setup or the convert program is missing, so later
        // steps may assume a window and ImageMagick.
        VELMO_REQUIRE_GL(m_Gl);
        VELMO_REQUIRE_PROGRAMS("convert");
    }

    // A PNG that ImageMagick makes from its arguments.
    std::vector<std::uint8_t> Picture(const std::string & arguments)
    {
        // PNG32 forces 8-bit RGBA output. Every call writes the same file, so each picture is read
        // back before the next one is made.
        const std::string path = m_Files / "picture.png";
        EXPECT_EQ(RunCommand("convert " + arguments + " 'PNG32:" + path + "'"), 0) << arguments;
        const std::string bytes = test::ReadFileBytes(path);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }

    RefCounterPtr<ParticleEmitter> Emitter(const std::string & locator, const std::string & bytes,
                                           const std::string & name)
    {
        // Writes the bytes under the locator, then loads them through the factory so that the
        // extension chooses the back end. Only the emitter is returned.
        m_Data.Write(locator, bytes);
        RefCounterPtr<ParticleEffectsFile> file;
        ParticleFactory::Instance().CreateParticleEffectsFile(*m_Gl.renderer, ResourceLocator(locator), file);
        RefCounterPtr<ParticleEmitter> emitter;
        file->CreateEmitter(name, emitter);
        return emitter;
    }

    // Pixels within a tolerance of the colour, inside rect or anywhere.
    static int Count(const Image & screen, const Color & color, const RectT<int> & rect)
    {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                const Color pixel = screen.GetPixelColor(PointT<int>(x, y));
                // Alpha is ignored and each channel may differ by up to 7, so small blending
                // differences still match. The rectangle is half-open on its right and bottom
                // edges.
                count += std::abs(pixel.r - color.r) < 8 && std::abs(pixel.g - color.g) < 8 &&
                         std::abs(pixel.b - color.b) < 8;
            }
        }
        return count;
    }

    test::GameDataFolder m_Data;
    test::TempFolder m_Files;
    test::GLSetup m_Gl{PointT<int>(256, 256), false};
};

TEST_F(ParticlesGLTest, PyroParticlesAreTintedQuadsAtTheEmitterThatPlayOut)
{
    const std::string effect = test::PyroFile(
        test::EmbeddedBlock("shape square", Picture("-size 16x16 xc:white")) +
        test::EffectEmitter("glow", {"shape square", "burst 20", "rate 0", "life 0.5 0.5", "speed 0 0", "size 16 16",
                                     "color 1 1 1 1 1 1 1 1", "duration 0"}));
    RefCounterPtr<ParticleEmitter> emitter = Emitter("fx/glow.pyro", effect, "glow");
    auto & pyro = static_cast<PyroParticleEmitter &>(*emitter);
    // A 16 px square centred at (100, 60) covers x 92 to 107 and y 52 to 67, which is the
    // half-open rectangle below.
    pyro.Placement().SetPosition(100.0f, 60.0f, e_ValueTerm::Term0);
    // White texture and white particle colour leave the tint alone to decide the colour, so every
    // covered pixel reads pure red.
    pyro.SetTintColor(Color(255, 0, 0, 255));
    emitter->Animate(0.1f);
    const RefCounterPtr<Image> shot = m_Gl.Frame([&] { emitter->Render(); });
    const RectT<int> square(92, 52, 108, 68);
    EXPECT_EQ(Count(*shot, Color(255, 0, 0, 255), square), 16 * 16);
    // The whole screen holds the same 256 red pixels, because all 20 burst particles stack on one
    // spot at zero speed.
    EXPECT_EQ(Count(*shot, Color(255, 0, 0, 255), RectT<int>(0, 0, 256, 256)), 16 * 16);

    // No more births: what lives fades away, then the emitter is no longer alive.
    emitter->SetEmitting(false);
    int frames = 0;
    int lastCount = -1;
    // With a 0.5 s life and 0.1 s steps, the particles take several frames to die. The 50-frame
    // cap keeps an emitter that stays alive from hanging the test.
    while (emitter->IsAlive() && frames < 50) {
        emitter->Animate(0.1f);
        const RefCounterPtr<Image> frame = m_Gl.Frame([&] { emitter->Render(); });
        lastCount = Count(*frame, Color(0, 0, 0, 255), RectT<int>(0, 0, 256, 256));
        ++frames;
    }
    EXPECT_GE(frames, 3);
    EXPECT_LT(frames, 50);
    // The last frame, rendered after the final step, is all black, so nothing is drawn once the
    // particles are gone.
    EXPECT_EQ(lastCount, 256 * 256);
}

TEST_F(ParticlesGLTest, PtcParticlesDrawResampledFramesInBatchesAndIntenseListsAdd)
{
    // 2x2 pictures for frames of 8x8: the library's atlas holds them resampled.
    auto frame = [&](const char * color) {
        // Each frame is declared as 8×8 but its picture is 2×2, so the library resamples it into
        // its atlas.
        return test::EmbeddedBlock("image dot.png 8 8", Picture(std::string("-size 2x2 xc:") + color));
    };
    const std::vector<std::string> still = {"rate 0", "life 5 5", "speed 0 0", "size 8 8", "color 1 1 1 1 1 1 1 1"};
    auto keys = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), still.begin(), still.end());
        return extra;
    };
    const std::string effect = test::PtcFile(test::EffectEmitter("green", keys({"burst 100", frame("lime")})) +
                                             test::EffectEmitter("red", keys({"burst 1", "intense yes", frame("red")})) +
                                             test::EffectEmitter("blue", keys({"burst 1", frame("blue")})));
    RefCounterPtr<ParticleEmitter> green = Emitter("fx/dots.ptc", effect, "green");
    // The same file is loaded a second time under the same locator, giving two separate green
    // emitters.
    RefCounterPtr<ParticleEmitter> greenToo = Emitter("fx/dots.ptc", effect, "green");
    RefCounterPtr<ParticleEmitter> red = Emitter("fx/dots.ptc", effect, "red");
    RefCounterPtr<ParticleEmitter> blue = Emitter("fx/dots.ptc", effect, "blue");
    green->Placement().SetPosition(60.0f, 60.0f, e_ValueTerm::Term0);
    red->Placement().SetPosition(60.0f, 60.0f, e_ValueTerm::Term0);
    greenToo->Placement().SetPosition(160.0f, 160.0f, e_ValueTerm::Term0);
    blue->Placement().SetPosition(160.0f, 160.0f, e_ValueTerm::Term0);
    // One 0.1 s step lets each burst appear, and the 5 s life keeps every particle alive for the
    // captured frame.
    for (ParticleEmitter * emitter : {green.Get(), greenToo.Get(), red.Get(), blue.Get()}) {
        emitter->Animate(0.1f);
    }
    const RefCounterPtr<Image> shot = m_Gl.Frame([&] {
        // Draw order matters here. Red, marked intense, is drawn over the first green and adds to
        // it, while blue, not intense, is drawn over the second green and replaces it.
        green->Render();
        red->Render();
        greenToo->Render();
        blue->Render();
    });
    // Green and red added: yellow; blue blended over green: blue.
    EXPECT_EQ(Count(*shot, Color(255, 255, 0, 255), RectT<int>(56, 56, 64, 64)), 64);
    EXPECT_EQ(Count(*shot, Color(0, 0, 255, 255), RectT<int>(156, 156, 164, 164)), 64);
    // Only the two 8×8 squares, 128 pixels in all, are lit, which shows that the 100 green
    // particles of each burst stack exactly.
    EXPECT_EQ(Count(*shot, Color(0, 0, 0, 255), RectT<int>(0, 0, 256, 256)), 256 * 256 - 128);
}

} // namespace
} // namespace zyn
