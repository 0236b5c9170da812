/*
 * Sets up a Direct3D test rig in three steps. The constructor scripts the software Direct3D with
 * one adapter before any renderer exists. CreateRenderer then builds the renderer over the fake
 * window. The destructor drops the renderer before it clears the script. Presented reads pixels
 * back from the software device's last presented image, MakeRgbaImage fills an RGBA8 image from a
 * colour list, and DrawSpriteFrame draws and displays one textured quad as a whole frame.
 */
#include "support/DXTestSetup.h"

#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/PrimitiveRenderer.h"

#include <cstring>

namespace zyn::test {

DXTestSetup::DXTestSetup(const VideoMode & mode, bool fullScreen, const DXAdapterSetup & adapter, bool cooperative)
    : window(new DXTestWindow(mode, fullScreen))
{
    // The window's cooperative mode is set here, before CreateRenderer can build a renderer over
    // the window.
    window->SetCooperativeMode(cooperative);
    impl::dx8::DeviceScript script;
    impl::dx8::AdapterDescription description;
    description.monitor = 0;
    description.description = adapter.description;
    // The adapter reports the setup's desktop width and height at 60 with an X8R8G8B8 format, on
    // monitor 0.
    description.mode = impl::dx8::DisplayMode{adapter.desktopWidth, adapter.desktopHeight, 60,
                                              impl::dx8::e_Format::X8R8G8B8};
    description.caps.textureCaps = adapter.textureCaps;
    script.adapters.push_back(description);
    // The script is global to SoftwareDirect3D and stays in force for the whole life of this
    // object; the destructor puts back an empty one.
    impl::dx8::SoftwareDirect3D::SetScript(script);
}

DXTestSetup::~DXTestSetup()
{
    // The renderer is released first, while the script that described its device is still in
    // place.
    renderer.Reset();
    impl::dx8::SoftwareDirect3D::SetScript(impl::dx8::DeviceScript());
}

void DXTestSetup::CreateRenderer()
{
    // Renderer, Device and Presented all dereference this pointer, so they need this call first.
    renderer = new impl::DXRenderer(*window);
}

std::uint32_t DXTestSetup::Presented(int x, int y)
{
    const impl::dx8::SoftwareDevice & device = Device();
    // The image is stored row by row, each row as long as the presented width: with a width of
    // 800, pixel (3, 2) is at index 2 * 800 + 3 = 1603. x and y must lie inside the presented
    // size.
    return device.GetPresentedImage()[static_cast<std::size_t>(y) * device.GetPresentedSize().x + x];
}

RefCounterPtr<Image> MakeRgbaImage(int width, int height, const std::vector<Color> & pixels, const std::string & name)
{
    RefCounterPtr<Image> image(new Image(width, height, e_PixelType::RGBA8));
    // Copies the bytes of pixels.size() colours as they are, so the list must not hold more than
    // width * height entries.
    std::memcpy(image->GetPixels(), pixels.data(), pixels.size() * sizeof(Color));
    image->SetImageName(name);
    return image;
}

void DrawSpriteFrame(impl::DXRenderer & renderer, float x0, float y0, float x1, float y1,
                     const RenderingParams & params, const Color & background)
{
    RefCounterPtr<PrimitiveRenderer> primitives;
    // A fresh primitive renderer for four sprite vertices.
    renderer.GetGraphicFactory().CreatePrimitiveRenderer(4, sizeof(SpriteVertex), c_SpriteVertexFormat, primitives);
    RectT<float> uv(0, 0, 1, 1);
    // Without a first texture the quad spans UV 0 to 1; with one, the pixel rect of piece
    // texture1Piece is converted by the texture into its own coordinates.
    if (params.texture1) {
        const RectT<int> frame = params.texture1->GetPieceRect(params.texture1Piece);
        params.texture1->ConvertCoordinates(
            params.texture1Piece,
            RectT<float>(static_cast<float>(frame.left), static_cast<float>(frame.top),
                         static_cast<float>(frame.right), static_cast<float>(frame.bottom)),
            uv);
    }
    // Corners run clockwise from the top-left on screen, each at z 0 with the matching UV corner.
    SpriteVertex quad[4] = {{x0, y0, 0, uv.left, uv.top},
                            {x1, y0, 0, uv.right, uv.top},
                            {x1, y1, 0, uv.right, uv.bottom},
                            {x0, y1, 0, uv.left, uv.bottom}};
    // When the scene cannot begin, nothing is cleared, drawn or displayed.
    if (!renderer.BeginScene()) {
        return;
    }
    renderer.Clear(background);
    primitives->PrepareVertices(quad, 4, params, c_ColorOrderRGBA);
    void * target = primitives->LockVertices(0, 4, false);
    // When the lock fails, the quad is not drawn, but the cleared background is still ended and
    // displayed.
    if (target) {
        std::memcpy(target, quad, sizeof(quad));
        primitives->UnlockVertices();
        primitives->RenderPrimitives(0, 4, params);
    }
    renderer.EndScene();
    renderer.Display();
}

} // namespace zyn::test
