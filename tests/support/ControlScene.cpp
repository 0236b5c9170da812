/*
 * Hosts controls under test on an active screen with a recording renderer. It writes PNG pictures
 * into a fresh data folder, parses XML descriptions into settings nodes that it keeps alive, runs
 * frames in which every object calculates before any draws, and fires synthetic mouse input.
 */
#include "support/ControlScene.h"

#include "engine/graphics/recording/RecordingRenderer.h"

#include "support/PngBytes.h"
#include "support/XmlText.h"

namespace zyn::test {

namespace {

// data.Write takes text, so the encoded bytes are copied into a string.
std::string AsText(const std::vector<std::uint8_t> & bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

ControlScene::ControlScene() : screen(new Screen(*setup.context))
{
    // A minimal framework document for the screen's resources.
    data.Write("xml/framework.xml", "<framework/>");
    screen->SetActive(true);
    // Draw stamps count frames from the first display on.
    setup.renderer->Display();
}

ControlScene::~ControlScene()
{
    screen->SetActive(false);
}

void ControlScene::WriteImage(const std::string & name, int width, int height, const Color & colour) const
{
    std::vector<std::uint8_t> pixels;
    // Colour type 6 is PNG's RGBA; each pixel is fully opaque.
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, 255});
    }
    data.Write(name + ".png", AsText(EncodePng(width, height, 6, pixels)));
}

void ControlScene::WriteGrey(const std::string & name, int width, int height,
                             const std::vector<std::uint8_t> & pixels) const
{
    // Colour type 0 is PNG's greyscale, one byte per pixel, so pixels should hold width * height
    // bytes.
    data.Write(name + ".png", AsText(EncodePng(width, height, 0, pixels)));
}

SettingsNode & ControlScene::Node(const std::string & xml, const std::string & path)
{
    RefCounterPtr<SettingsNode> root(new SettingsNode(SettingsNode::DataNodes{ParseXml(xml)}, nullptr));
    RefCounterPtr<SettingsNode> child;
    root->GetExistingChild(path, false, child);
    // Keeping the child in m_Nodes lets the returned reference outlive this call.
    m_Nodes.push_back(child);
    return *child;
}

void ControlScene::Frame(std::initializer_list<TObject *> objects, float dt) const
{
    setup.AdvanceClocks(dt);
    // All objects calculate before any renders, so no object draws a half-updated state.
    for (TObject * object : objects) {
        object->CalcScene(dt);
    }
    setup.renderer->BeginScene();
    for (TObject * object : objects) {
        object->Render();
    }
    setup.renderer->EndScene();
    setup.renderer->Display();
}

void ControlScene::MoveTo(int x, int y) const
{
    // Enters only when outside, with no buttons held.
    if (!Mouse().IsMouseInside()) {
        const bool buttons[MouseInput::c_ButtonCount] = {};
        Mouse().FireMouseEnter(PointT<int>(x, y), buttons);
    }
    Mouse().FireMouseMove(PointT<int>(x, y));
}

} // namespace zyn::test
