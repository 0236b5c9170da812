/*
 * Builds and shows test locations whose Background layers are painted as solid rectangles, so a
 * picture of the screen shows which layer was drawn where and, optionally, for which render layer
 * type. WritePaintedLocation writes the description, settings and project. PaintedLocationScene
 * then loads that location, creates its screen and walks the layer tree, giving each Background
 * layer a LayerPainter that listens to its render events. The layer index that picks each
 * rectangle and colour is the same count in both places, because the walk meets the layers in the
 * order they were written.
 */
#include "support/PaintedLocation.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/GameContext.h"
#include "game/locations/LocLayer.h"

#include "support/LocationXml.h"
#include "support/TestLocObjects.h"

#include <algorithm>

namespace zyn::test {

namespace {

constexpr int c_Columns = 4;
constexpr int c_Cells = 12;
constexpr float c_Cell = 400.0f;
constexpr float c_Inset = 50.0f;

} // namespace

RectT<float> PaintedLayerRect(int layer)
{
    // Indices wrap every 12 cells, so layer 13 shares cell 1 with layer 1. For example, layer 5 is
    // cell 5, which is column 1 and row 1, giving the rectangle (450, 450)-(750, 750).
    const int cell = layer % c_Cells;
    const float left = static_cast<float>(cell % c_Columns) * c_Cell + c_Inset;
    const float top = static_cast<float>(cell / c_Columns) * c_Cell + c_Inset;
    return RectT<float>(left, top, left + c_Cell - 2 * c_Inset, top + c_Cell - 2 * c_Inset);
}

Color PaintedLayerColor(int layer)
{
    // Each channel steps by a different amount mod 256, so neighbouring layers differ: layer 0 is
    // (40, 90, 60) and layer 1 is (110, 220, 4).
    return Color(static_cast<unsigned char>((layer * 70 + 40) % 256), static_cast<unsigned char>((layer * 130 + 90) % 256),
                 static_cast<unsigned char>((layer * 200 + 60) % 256), 255);
}

void WritePaintedLocation(LocationDataFolder & data, const std::string & name, int levels, int layersPerLevel,
                          const std::string & projectBody)
{
    XmlElementText root = LayerXml("Folder", name);
    int index = 0;
    for (int level = 0; level < levels; ++level) {
        XmlElementText folder = LayerXml("Folder", "level " + std::to_string(level));
        // index keeps counting across levels. It gives each Background a name and an ExtractId
        // (index + 1) that are unique in the location, and the same index PaintedLayerRect places
        // it by.
        for (int layer = 0; layer < layersPerLevel; ++layer, ++index) {
            const RectT<float> rect = PaintedLayerRect(index);
            folder.Add(LayerXml("Background", "layer" + std::to_string(index))
                           .Key("ExtractId", std::to_string(index + 1))
                           .Key("Position", PositionText(static_cast<int>(rect.left), static_cast<int>(rect.right),
                                                         static_cast<int>(rect.top), static_cast<int>(rect.bottom))));
        }
        root.Add(folder);
    }
    data.WriteDescription(name, root);
    // Dimensions equal to OriginalDimensions give the 1600 x 1200 world on which
    // PaintedLayerRect's grid is laid out.
    data.WriteSettings(name, "<Dimensions>1600, 1200</Dimensions><OriginalDimensions>1600, 1200</OriginalDimensions>");
    WriteLocationScreenProject(data, projectBody);
}

void WriteLocationScreenProject(LocationDataFolder & data, const std::string & projectBody,
                                const std::string & screensBody, const std::string & effectObjects)
{
    data.WriteDocument("xml/framework.xml", "<framework/>");
    data.WriteProjectSettings("<Screens><Location><Effects><AdviceEffectMapping><Glints>glow</Glints>"
                              "</AdviceEffectMapping>" + effectObjects + "</Effects></Location>" +
                              screensBody + "</Screens>" + projectBody);
}

LayerPainter::LayerPainter(Renderer & renderer, TarnelCore::LocLayer & layer, int index, bool codeType,
                           const std::vector<int> & types)
    : m_Layer(layer),
      m_Index(index),
      m_CodeType(codeType),
      m_Types(types),
      m_pRect(new FillRect(renderer, layer.GetOwnRect().GetWidth(), layer.GetOwnRect().GetHeight(),
                           PaintedLayerColor(index)))
{
    // Placing the rectangle at the layer's own top-left, at the layer's size, makes it cover
    // exactly the layer's rectangle.
    m_pRect->Placement().SetPosition(layer.GetOwnRect().left, layer.GetOwnRect().top, e_ValueTerm::Term0);
    // The sink is removed again in the destructor, so a painter must not outlive its layer.
    m_Layer.GetLayerEvents().AddSink(*this);
}

LayerPainter::~LayerPainter()
{
    m_Layer.GetLayerEvents().RemoveSink(*this);
}

void LayerPainter::OnLayerRender(TarnelCore::LocLayer & /*layer*/, int renderLayer)
{
    // Render layer types that are not in the list draw nothing.
    if (std::find(m_Types.begin(), m_Types.end(), renderLayer) == m_Types.end()) {
        return;
    }
    if (m_CodeType) {
        // In code mode the colour carries the layer index + 1 and the render type, so red 0 means
        // no painted layer was drawn there. Both values must fit in a byte.
        m_pRect->SetColor(Color(static_cast<unsigned char>(m_Index + 1), static_cast<unsigned char>(renderLayer), 0, 255));
    }
    m_pRect->Render();
}

// Members are built in declaration order: the vocabulary first, then the location that uses it,
// then the screen over the location.
PaintedLocationScene::PaintedLocationScene(GameContext & context, const std::string & name, bool codeTypes,
                                           const std::vector<int> & types, TarnelCore::CheatToolState * gameState)
    : vocabulary(new TarnelCore::LocVocabulary),
      location(new TarnelCore::Location(name, *vocabulary, TestLocObjectFactory())),
      screen(TarnelCore::LocationScreen::Create(context, *location, ProgressInfo::NoProgress(), gameState))
{
    int index = 0;
    // index is passed by reference, so the count continues through the whole recursive walk.
    Paint(context.GetRenderer(), location->GetRootLayer(), index, codeTypes, types);
}

PaintedLocationScene::~PaintedLocationScene()
{
    // The painters go first, each removing itself from a layer that is still alive. The screen is
    // then detached from the location before the members are released.
    m_Painters.clear();
    screen->DetachLocation();
}

void PaintedLocationScene::Paint(Renderer & renderer, TarnelCore::LocLayer & layer, int & index, bool codeTypes,
                                 const std::vector<int> & types)
{
    // The walk meets the Background layers in the order in which they were written.
    if (layer.GetType() == TarnelCore::LocLayerBackground) {
        // index++ hands this painter the current count and advances it for the next Background
        // layer.
        m_Painters.emplace_back(new LayerPainter(renderer, layer, index++, codeTypes, types));
    }
    for (const auto & child : layer.GetChildren()) {
        Paint(renderer, *child, index, codeTypes, types);
    }
}

} // namespace zyn::test
