// Loads arbitrary bytes as a timeline element onto a sprite and an effect object, plays it,
// and reads the same element as a timeline position. A timeline that loads must save a
// document that loads, and from then on Save -> Load -> Save must give the same text. (The
// first save may differ from the input beyond the timeline's values: bytes that are not
// UTF-8 come back from the XML layer as the characters of their values.) Seeds:
// fuzz/corpus/timeline_xml.
#include "engine/animation/TimelineAnimation.h"
#include "engine/animation/TimelineEffect.h"
#include "engine/animation/TimelineSpriteImpl.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/recording/RecordingWindow.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace zyn;

// A sprite of four frames on a renderer that only records.
struct Scene {
    Scene() : window(new impl::RecordingWindow(PointT<int>(640, 480))), renderer(new impl::RecordingRenderer(*window))
    {
        RefCounterPtr<Image> image = new Image(16, 4, e_PixelType::RGBA8);
        CreateSprite(*renderer, 0, *image, 4u, sprite);
    }

    RefCounterPtr<impl::RecordingWindow> window;
    RefCounterPtr<impl::RecordingRenderer> renderer;
    RefCounterPtr<Sprite> sprite;
};

RefCounterPtr<TimelineAnimation> NewTimeline(Scene & scene)
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    timeline->SetSprite(*new TimelineSpriteImpl(*scene.sprite, nullptr));
    timeline->SetEffect(*new TimelineEffect);
    return timeline;
}

std::string SavedText(const TimelineAnimation & timeline)
{
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot("Timeline", root);
    timeline.Save(*root);
    RefCounterPtr<MemoryOutputStream> stream = new MemoryOutputStream("saved.xml");
    XmlFactory::SaveToStream(*stream, *root);
    return std::string(stream->GetData().begin(), stream->GetData().end());
}

RefCounterPtr<XmlNode> Parse(const std::string & text)
{
    RefCounterPtr<MemoryInputStream> stream = new MemoryInputStream(
        reinterpret_cast<const unsigned char *>(text.data()), static_cast<unsigned>(text.size()), "timeline.xml");
    RefCounterPtr<XmlNode> root;
    XmlFactory::LoadFromStream(*stream, root);
    return root;
}

// A saved timeline must load.
RefCounterPtr<TimelineAnimation> Reload(Scene & scene, const std::string & saved)
{
    RefCounterPtr<TimelineAnimation> timeline = NewTimeline(scene);
    try {
        timeline->Load(*Parse(saved));
    } catch (const Exception &) {
        std::abort();
    }
    return timeline;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    RefCounterPtr<XmlNode> root;
    try {
        root = Parse(std::string(reinterpret_cast<const char *>(data), size));
    } catch (const Exception &) {
        return 0;
    }
    static Scene scene;
    RefCounterPtr<TimelineAnimation> timeline = NewTimeline(scene);
    try {
        timeline->Load(*root);
    } catch (const Exception &) {
        timeline->Animate(0.5f);
        return 0;
    }
    const std::string first = SavedText(*timeline);
    const std::string second = SavedText(*Reload(scene, first));
    if (SavedText(*Reload(scene, second)) != second) {
        std::abort();
    }
    timeline->LoadPosition(*root);
    for (float dt : {1.0f / 60, 0.25f, 1.0f / 60, 3.0f}) {
        timeline->Animate(dt);
        timeline->IsAnimationOver();
    }
    timeline->GetDuration(true);
    timeline->Clone(nullptr, nullptr, e_ValueTerm::Term1);
    return 0;
}
