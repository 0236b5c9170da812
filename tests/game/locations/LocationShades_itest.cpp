// Shades, the close-up shade and the night darkness as pixels: OpenGL in a real window, and
// the software Direct3D device, whose pixel program also takes the colour out at night.
#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/GameContext.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/Window.h"
#include "game/locations/LocDisclosure.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"

#include "support/DXTestSetup.h"
#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/LocationData.h"
#include "support/NightYard.h"
#include "support/OutsideTools.h"
#include "support/ScreenSetup.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::Color;
using zyn::PointT;
using zyn::RefCounterPtr;

using zyn::test::c_Box;
using zyn::test::c_Wall;
using zyn::test::WriteYard;
// Probe advances the clocks by this step per frame, so Probe(60) covers one second.
constexpr float c_Frame = 1.0f / 60.0f;

// The yard on a screen of the context, with frames and probes through the given reader.
class Yard {
public:
    // Members are initialised in declaration order: the private fields first, then vocabulary,
    // location and screen. The location therefore gets an existing vocabulary, and the screen an
    // existing location. The loop signal is sent only once the screen exists.
    Yard(zyn::GameContext & context, std::function<Color(int, int)> reader, bool readPresented = false)
        : m_Context(context),
          m_Reader(std::move(reader)),
          m_ReadPresented(readPresented),
          vocabulary(new LocVocabulary),
          location(MakeLocation(*vocabulary)),
          screen(LocationScreen::Create(context, *location, zyn::ProgressInfo::NoProgress(), nullptr))
    {
        location->Signal(&LocationEventSink::OnBeginLocationLoop, *location);
    }
    // The screen lets go of the location before the members are released.
    ~Yard() { screen->DetachLocation(); }

    // Static, so it can run in the initializer list before the Yard is complete.
    static RefCounterPtr<Location> MakeLocation(LocVocabulary & vocabulary)
    {
        RefCounterPtr<Location> made(new Location("yard", vocabulary));
        made->GetGameState().ResetGameState(true);
        return made;
    }

    void PointAt(const PointT<int> & point) const
    {
        // Every button is reported as released, so the pointer only enters and moves, with nothing
        // pressed.
        const bool released[zyn::MouseInput::c_ButtonCount] = {};
        zyn::MouseInput & mouse = screen->GetWindow().GetMouseInput();
        mouse.FireMouseEnter(point, released);
        mouse.FireMouseMove(point);
    }
    // Steps the frames, draws one and reads the pixel.
    Color Probe(int frames, const PointT<int> & at) const
    {
        zyn::Renderer & renderer = m_Context.GetRenderer();
        for (int i = 0; i < frames; ++i) {
            zyn::test::AdvanceClocks(renderer, c_Frame);
            screen->CalcScene();
        }
        if (!renderer.BeginScene()) {
            return Color::NoColor();
        }
        // Clearing to grey keeps uncovered pixels apart from both black and the wall colour.
        renderer.Clear(Color(64, 64, 64, 255));
        screen->RenderScene();
        renderer.EndScene();
        // OpenGL is read in the back buffer, the software device in what it presented.
        if (m_ReadPresented) {
            renderer.Display();
            return m_Reader(at.x, at.y);
        }
        const Color color = m_Reader(at.x, at.y);
        renderer.Display();
        return color;
    }

private:
    zyn::GameContext & m_Context;
    std::function<Color(int, int)> m_Reader;
    bool m_ReadPresented;

public:
    RefCounterPtr<LocVocabulary> vocabulary;
    RefCounterPtr<Location> location;
    zyn::ScreenRefCounterPtr<LocationScreen> screen;
};

std::string Text(const Color & c)
{
    // The "r,g,b" form is used in failure messages and inside the ImageMagick colour.
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

::testing::AssertionResult Near(const Color & actual, const Color & expected, int tolerance = 3)
{
    // Alpha is ignored, and each of red, green and blue may differ by up to the tolerance.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Text(actual) << " is not " << Text(expected);
}

Color Scaled(const Color & c, float f)
{
    // The value is rounded to nearest: 201 at 0.5 gives 100.5 + 0.5, cast to 101.
    const auto part = [f](int v) { return static_cast<std::uint8_t>(static_cast<float>(v) * f + 0.5f); };
    return Color(part(c.r), part(c.g), part(c.b), 255);
}

class LocationShadesGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test is skipped when no display or OpenGL can be had.
        VELMO_REQUIRE_DISPLAY();
        display = std::make_unique<zyn::test::ExclusiveDisplay>();
        gl = std::make_unique<zyn::test::GLSetup>(PointT<int>(800, 600), false);
        VELMO_REQUIRE_GL(*gl);
    }

    // The yard drawn in the real window, by day or at night with the flashlight's saturation.
    Yard & OpenYard(bool night, float saturation)
    {
        // The yard's files are written before the Yard is built, because its constructor makes the
        // location from them.
        WriteYard(data, night, saturation);
        context = new zyn::GameContext(*gl->renderer);
        zyn::test::GLSetup & setup = *gl;
        // The reader holds the GLSetup by reference. yard is declared after gl, so it is released
        // first.
        yard = std::make_unique<Yard>(*context, [&setup](int x, int y) { return setup.ReadPixel(x, y); });
        return *yard;
    }

    std::unique_ptr<zyn::test::ExclusiveDisplay> display;
    zyn::test::LocationDataFolder data;
    std::unique_ptr<zyn::test::GLSetup> gl;
    RefCounterPtr<zyn::GameContext> context;
    std::unique_ptr<Yard> yard;
};

TEST_F(LocationShadesGL, AShadeReachesItsAlphaAfterItsTimeOrAtOnce)
{
    Yard & yard = OpenYard(false, 0.0f);
    EXPECT_TRUE(Near(yard.Probe(1, {100, 100}), c_Wall));
    yard.screen->SetShade(nullptr, 0, Color(0, 0, 0, 255), 2.0f, LocRenderLocationTop);
    // A two second fade to opaque black is halfway after 60 frames, so the wall shows at half its
    // colour; after another 60 frames it is black.
    EXPECT_TRUE(Near(yard.Probe(60, {100, 100}), Scaled(c_Wall, 0.5f)));
    EXPECT_TRUE(Near(yard.Probe(60, {100, 100}), Color::Black()));
    // A time of 0 applies the shade at once, without any frames.
    yard.screen->SetShade(nullptr, 0, Color(0, 0, 0, 0), 0.0f, LocRenderLocationTop);
    EXPECT_TRUE(Near(yard.Probe(0, {100, 100}), c_Wall));
}

TEST_F(LocationShadesGL, AnOpenCloseUpDarkensTheRestAndStopsClicksBehindIt)
{
    Yard & yard = OpenYard(false, 0.0f);
    LocDisclosure & closeup = yard.location->GetGameState().CreateDisclosure("closeup", LocDisclosure::Closeup);
    closeup.GetObjects().push_back("box");
    closeup.SetOpen(true);
    // The default shade: black at 0.6 over the wall, not over the box.
    EXPECT_TRUE(Near(yard.Probe(31, {100, 100}), Scaled(c_Wall, 0.4f)));
    EXPECT_TRUE(Near(yard.Probe(0, {400, 300}), c_Box));
    LocObjectList hits;
    // With the close-up open, a click at the wall hits nothing.
    EXPECT_FALSE(yard.location->HitTest({100, 100}, {100, 100}, hits, HitTestClick));
    EXPECT_FALSE(yard.screen->IsScrollEnabled());
    closeup.SetOpen(false);
    EXPECT_TRUE(Near(yard.Probe(31, {100, 100}), c_Wall));
    EXPECT_TRUE(yard.screen->IsScrollEnabled());
}

TEST_F(LocationShadesGL, ANightLocationIsDarkButForTheSpotAtThePointer)
{
    Yard & yard = OpenYard(true, 0.5f);
    yard.PointAt({150, 150});
    // OpenGL binds no pixel program: the spot keeps its colour.
    EXPECT_TRUE(Near(yard.Probe(1, {150, 150}), c_Wall));
    // Points outside the spot are black, both near it and far from it.
    EXPECT_TRUE(Near(yard.Probe(0, {90, 150}), Color::Black()));
    EXPECT_TRUE(Near(yard.Probe(0, {600, 450}), Color::Black()));
    yard.PointAt({600, 450});
    EXPECT_TRUE(Near(yard.Probe(1, {600, 450}), c_Wall));
    EXPECT_TRUE(Near(yard.Probe(0, {150, 150}), Color::Black()));
    // With night off, the spot's point keeps the wall colour.
    yard.screen->GetNightDrawer().SetNightOn(false);
    EXPECT_TRUE(Near(yard.Probe(1, {150, 150}), c_Wall));
}

// ImageMagick's colour of S × colour + (1 − S) × its grey.
Color ReferenceLerp(const Color & color, float saturation)
{
    zyn::test::TempFolder folder;
    const std::string out = folder / "lerp.txt";
    std::ostringstream command;
    // Grey is the 0.30, 0.59 and 0.11 weighted sum of the channels, and the result is printed at 8
    // bits as text.
    command << "convert xc:'rgb(" << Text(color) << ")' -fx '" << saturation << "*u+(1-" << saturation
            << ")*(0.30*u.r+0.59*u.g+0.11*u.b)' -depth 8 txt:- > " << out;
    if (zyn::test::RunCommand(command.str()) != 0) {
        // A failed command gives NoColor, which the test asserts against before comparing.
        return Color::NoColor();
    }
    const std::string text = zyn::test::ReadFileBytes(out);
    // The pixel's values follow the first bracket after the first line of the text output.
    const std::size_t open = text.find('(', text.find('\n'));
    int r = 0;
    int g = 0;
    int b = 0;
    std::sscanf(text.c_str() + open, "(%d,%d,%d", &r, &g, &b);
    return Color(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255);
}

TEST(LocationShadesDX, TheSoftwareDeviceAlsoTakesTheColourOutAtNight)
{
    // The data folder's singletons replace the device setup's.
    zyn::test::DXTestSetup dx;
    zyn::test::LocationDataFolder data;
    dx.CreateRenderer();
    WriteYard(data, true, 0.25f);
    RefCounterPtr<zyn::GameContext> context(new zyn::GameContext(*dx.renderer));
    const auto read = [&dx](int x, int y) {
        // The presented pixel is packed as ARGB: red is in bits 16 to 23, green in 8 to 15, and
        // blue in the low byte.
        const std::uint32_t argb = dx.Presented(x, y);
        return Color(static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                     static_cast<std::uint8_t>(argb), 255);
    };
    // The software device is read after presenting, so readPresented is true.
    Yard yard(*context, read, true);
    yard.PointAt({150, 150});
    // At night, the spot is expected to show the wall at a quarter of its saturation, computed
    // here by the outside tool.
    const Color reference = ReferenceLerp(c_Wall, 0.25f);
    ASSERT_NE(reference, Color::NoColor());
    EXPECT_TRUE(Near(yard.Probe(1, {150, 150}), reference));
    EXPECT_TRUE(Near(yard.Probe(0, {90, 150}), Color::Black()));
    EXPECT_TRUE(Near(yard.Probe(0, {600, 450}), Color::Black()));
    // The flashlight's flag off: no darkness, tint or grey.
    yard.screen->GetNightDrawer().SetNightOn(false);
    EXPECT_TRUE(Near(yard.Probe(1, {150, 150}), c_Wall));
    // With night off, the far corner also shows the plain wall.
    EXPECT_TRUE(Near(yard.Probe(0, {600, 450}), c_Wall));
}

} // namespace
} // namespace TarnelCore
