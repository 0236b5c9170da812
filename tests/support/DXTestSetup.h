#pragma once

#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/RenderingParams.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/platform/dx8/SoftwareDirect3D.h"
#include "support/FakeWindow.h"
#include "support/ManualGraphicsTime.h"
#include "support/ScopedDataLocation.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zyn::test {

// A fake window whose cooperative mode can be set.
class DXTestWindow : public FakeWindow {
public:
    DXTestWindow(const VideoMode & mode, bool fullScreen) : FakeWindow(mode, fullScreen) {}
    void SetCooperativeMode(bool cooperative) override { m_Cooperative = cooperative; }
    bool IsCooperativeMode() const override { return m_Cooperative; }

private:
    bool m_Cooperative = false;
};

// What the scripted adapter reports.
struct DXAdapterSetup {
    std::string description = "Test adapter";
    unsigned textureCaps = 0;
    unsigned desktopWidth = 1920;
    unsigned desktopHeight = 1080;
};

// A Direct3D renderer over the software device with one scripted 1920x1080 adapter, fresh
// engine singletons in a temporary data location and hand-driven time.
class DXTestSetup {
public:
    explicit DXTestSetup(const VideoMode & mode = VideoMode(800, 600, 32), bool fullScreen = false,
                         const DXAdapterSetup & adapter = DXAdapterSetup(), bool cooperative = false);
    ~DXTestSetup();

    void CreateRenderer();
    impl::DXRenderer & Renderer() { return *renderer; }
    impl::dx8::SoftwareDevice & Device() { return renderer->GetDevice(); }
    // The presented image's pixel as 0xAARRGGBB.
    std::uint32_t Presented(int x, int y);

    ScopedDataLocation location{false};
    ManualGraphicsTime time;
    RefCounterPtr<DXTestWindow> window;
    RefCounterPtr<impl::DXRenderer> renderer;
};

// An image of the given RGBA8 pixels, row by row.
RefCounterPtr<Image> MakeRgbaImage(int width, int height, const std::vector<Color> & pixels,
                                   const std::string & name = "test-image");

// Draws one screen-aligned sprite quad over (x0, y0)-(x1, y1) with the whole piece 0 of the
// params' first texture, inside a scene, and displays the frame.
void DrawSpriteFrame(impl::DXRenderer & renderer, float x0, float y0, float x1, float y1,
                     const RenderingParams & params, const Color & background = Color::Black());

} // namespace zyn::test
