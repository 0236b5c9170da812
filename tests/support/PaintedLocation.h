#pragma once

#include "engine/graphics/drawables/FillRect.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/locations/LocLayerEventSink.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"

#include "support/LocationData.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn::test {

// The world of a painted location: 1600 x 1200, four columns and three rows of 400-unit
// cells; layer k of the whole location lies in cell k mod 12, 50 units inside it.
constexpr float c_PaintedWidth = 1600.0f;
constexpr float c_PaintedHeight = 1200.0f;
RectT<float> PaintedLayerRect(int layer);
// A colour of its own for every layer index.
Color PaintedLayerColor(int layer);

// The framework settings and the project settings with the described screen
// "project/Screens/Location" (its "Effects" section mapping glints to "glow", with the objects
// of effectObjects) and projectBody; screensBody goes beside the location screen inside
// "Screens".
void WriteLocationScreenProject(LocationDataFolder & data, const std::string & projectBody,
                                const std::string & screensBody = std::string(),
                                const std::string & effectObjects = std::string());

// Writes the location NAME: "levels" Folder layers "level I" under the root, each holding
// "layersPerLevel" Background layers "layerK" (K counting over the whole location), and
// settings that keep the world at 1600 x 1200 without side stripes. projectBody goes into
// the project settings beside the described screen "project/Screens/Location" (with an
// "Effects" section mapping glints to "glow"), and the framework settings are written.
void WritePaintedLocation(LocationDataFolder & data, const std::string & name, int levels, int layersPerLevel,
                          const std::string & projectBody = std::string());

// A layer sink that draws its layer's own rectangle for the render layer types it is told.
// Its colour names the layer: the layer's colour, or, when it codes the type, red = the
// layer's index + 1, green = the render layer type, blue = 0.
class LayerPainter : public TarnelCore::LocLayerEventSink {
public:
    LayerPainter(Renderer & renderer, TarnelCore::LocLayer & layer, int index, bool codeType,
                 const std::vector<int> & types);
    ~LayerPainter() override;
    LayerPainter(const LayerPainter &) = delete;
    LayerPainter & operator=(const LayerPainter &) = delete;

    void OnLayerRender(TarnelCore::LocLayer & layer, int renderLayer) override;

private:
    TarnelCore::LocLayer & m_Layer;
    int m_Index;
    bool m_CodeType;
    std::vector<int> m_Types;
    RefCounterPtr<FillRect> m_pRect;
};

// A painted location shown on its LocationScreen, every Background layer with a painter.
// The screen is detached when the scene ends.
class PaintedLocationScene {
public:
    PaintedLocationScene(GameContext & context, const std::string & name, bool codeTypes,
                         const std::vector<int> & types, TarnelCore::CheatToolState * gameState = nullptr);
    ~PaintedLocationScene();
    PaintedLocationScene(const PaintedLocationScene &) = delete;
    PaintedLocationScene & operator=(const PaintedLocationScene &) = delete;

    RefCounterPtr<TarnelCore::LocVocabulary> vocabulary;
    RefCounterPtr<TarnelCore::Location> location;
    ScreenRefCounterPtr<TarnelCore::LocationScreen> screen;

private:
    void Paint(Renderer & renderer, TarnelCore::LocLayer & layer, int & index, bool codeTypes,
               const std::vector<int> & types);

    std::vector<std::unique_ptr<LayerPainter>> m_Painters;
};

} // namespace zyn::test
