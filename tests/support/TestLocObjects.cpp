/*
 * Test doubles for the location code: a factory that turns each layer into a TestLocObject or
 * hands some layers to the game's CreateLocObject, the test object with its stored state, an
 * effect the test ends by hand, and a location screen that records the effects asked of it.
 * TestLocObject keeps its layer and state and sends naming, rectangle and extract id to the layer.
 * TestLocationScreen writes a minimal screen description into the data folder inside its base
 * initializer, so the files exist before the settings are made from them.
 */
#include "support/TestLocObjects.h"

#include "engine/screens/TScreenSettings.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObjectDesignPart.h"
#include "game/locations/Location.h"

#include <filesystem>

namespace zyn::test {
namespace {

bool HasTextId(TarnelCore::e_LocObjectType type)
{
    return type == TarnelCore::LocObjectSearch || type == TarnelCore::LocObjectInventory;
}

} // namespace

// Keeps its own flag, which IsExisting answers, and still passes the change on to the base state.
void TestLocObjectState::SetExisting(bool existing)
{
    m_Existing = existing;
    TarnelCore::LocSearchGameState::SetExisting(existing);
}

TestLocObject::TestLocObject(TarnelCore::LocLayer & layer, TarnelCore::e_LocObjectType type)
    : TarnelCore::LocBackground(layer), m_Type(type), m_Layer(&layer), m_State(*this)
{
}

// Every reason is recorded, even on a miss. The rectangle is half-open: for left 0 and right 100,
// x = 99.5 hits while x = 100 misses.
bool TestLocObject::HitTest(const PointT<float> & point, TarnelCore::e_HitTestReason reason) const
{
    m_HitReasons.push_back(reason);
    const RectT<float> rect = GetDragRect();
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

const std::string * TestLocObject::GetTextId() const
{
    return HasTextId(m_Type) ? &m_TextId : nullptr;
}

// A set thumbnail wins even when building; without build an empty name comes back as it is.
std::string TestLocObject::GetThumbnailName(bool build) const
{
    if (!m_Thumbnail.empty() || !build) {
        return m_Thumbnail;
    }
    // Without a location the prefix is empty, so the path ends in the bare layer name; location
    // "Hall" and layer "lamp" give "gfx/project/game/picturemasks/Hall/lamp".
    const std::string location = GetLocation() ? GetLocation()->GetName() + "/" : std::string();
    std::string name;
    GetName(name, false);
    return "gfx/project/game/picturemasks/" + location + name;
}

TarnelCore::LocLayer & TestLocObject::GetLayer() const
{
    return *m_Layer;
}

std::string TestLocObject::GetTypeName() const
{
    static const char * const s_Names[] = {"background", "animation", "search", "inventory", "passage"};
    return s_Names[m_Type];
}

void TestLocObject::GetName(std::string & name, bool withPath) const
{
    name = GetLayer().GetName(withPath);
}

RectT<float> TestLocObject::GetRect() const
{
    return GetLayer().GetRect();
}

int TestLocObject::GetExtractId() const
{
    return m_Layer->GetExtractId();
}

void TestLocObject::SetExtractId(int extractId)
{
    m_Layer->SetExtractId(extractId);
}

void TestLocObject::CollectSubObjects(std::vector<RefCounterPtr<TarnelCore::LocObject>> & objects) const
{
    objects.insert(objects.end(), m_SubObjects.begin(), m_SubObjects.end());
}

void TestLocObject::GetDesignParts(TarnelCore::LocObjectDesignParts & parts) const
{
    // const_cast because the design part takes the object by non-const reference.
    parts.emplace_back(new TarnelCore::LocObjectDesignPartImpl(const_cast<TestLocObject &>(*this)));
}

void TestLocObject::Describe(std::string & text, TarnelCore::LocLayer & layer,
                             const TarnelCore::LocAttributeList & attributes) const
{
    text = TarnelCore::DescribeLocObject(*this, layer, attributes);
}

RefCounterPtr<TarnelCore::LocObject> TestLocObjectFactory::CreateLocObject(TarnelCore::LocLayer & layer,
                                                                          TarnelCore::LocWarningList * warnings) const
{
    // MultiPosition search and inventory layers are caught before the switch, which would
    // otherwise make test objects of them.
    const int type = layer.GetType();
    if (layer.IsMultiPosition() && (type == TarnelCore::LocLayerSearchObject ||
                                    type == TarnelCore::LocLayerSearchObjectOptional ||
                                    type == TarnelCore::LocLayerInventory)) {
        return TarnelCore::CreateLocObject(layer, warnings);
    }
    switch (layer.GetType()) {
    case TarnelCore::LocLayerBackground:
    case TarnelCore::LocLayerMask:
    case TarnelCore::LocLayerClickSite:
    case TarnelCore::LocLayerTransparentMask:
        return new TestLocObject(layer, TarnelCore::LocObjectBackground);
    case TarnelCore::LocLayerAnimation:
        if (gameAnimations) {
            return TarnelCore::CreateLocObject(layer, warnings);
        }
        return new TestLocObject(layer, TarnelCore::LocObjectAnimation);
    case TarnelCore::LocLayerSearchObject:
    case TarnelCore::LocLayerSearchObjectOptional:
        return new TestLocObject(layer, TarnelCore::LocObjectSearch);
    case TarnelCore::LocLayerInventory:
        return new TestLocObject(layer, TarnelCore::LocObjectInventory);
    case TarnelCore::LocLayerPassage:
        return TarnelCore::CreateLocObject(layer, warnings);
    default:
        // Any other layer type gives an empty pointer, so no object is made for it.
        return RefCounterPtr<TarnelCore::LocObject>();
    }
}

void TestLocEffect::Finish()
{
    m_Over = true;
    // m_Over is set before the signal, so listeners that ask IsOver already see true.
    GetEffectEvents().Signal(&TarnelCore::LocEffectEventSink::OnEffectOver, *this);
}

namespace {

const PointT<float> c_TestWindowWorld(800.0f, 600.0f);

// An existing framework.xml, such as the standard screen data's, is kept and an empty one written
// only when none is there; the screen description is rewritten every time.
TScreenSettings WriteTestScreen(GameDataFolder & data)
{
    // Described screens take their defaults from the framework settings.
    if (!std::filesystem::exists(data.Path() + "/xml/framework.xml")) {
        data.Write("xml/framework.xml", "<framework/>");
    }
    data.Write("xml/test_screens.xml", "<test_screens><Location/></test_screens>");
    return TScreenSettings(XmlPath("test_screens/Location"), e_TScreenType::Screen, nullptr);
}

} // namespace

TestLocationScreen::TestLocationScreen(GameDataFolder & data, GameContext & context)
    : TarnelCore::LocationInfoScreen(context, ProgressInfo::NoProgress(), WriteTestScreen(data), c_TestWindowWorld),
      m_Effects(new TarnelCore::LocEffectList)
{
}

void TestLocationScreen::LoadEffectObjects(const std::string & path)
{
    effectObjects = TObjectList::Create(*this, XmlPath(path), ProgressInfo::NoProgress());
}

RefCounterPtr<TarnelCore::LocEffect> TestLocationScreen::CreateVanishEffect(TarnelCore::LocObject & object,
                                                                            bool special, const std::string & /*burst*/)
{
    // Logged first, so a request is recorded even when no vanish effect is set and an empty
    // pointer is returned.
    requests.push_back(object.GetName() + (special ? " special" : " plain"));
    if (vanishEffect) {
        // The given effect also joins the screen's effect list, not only the caller's hands.
        GetEffects().Add(*vanishEffect);
    }
    return vanishEffect;
}

RefCounterPtr<TarnelCore::LocStoppableEffect> TestLocationScreen::CreateAdviceEffect(TarnelCore::LocObject & object,
                                                                                     int adviceKind)
{
    requests.push_back(object.GetName() + ":" + std::to_string(adviceKind));
    // Each advice gets a fresh TestLocEffect, which ends only through Finish or OnMakerStopped.
    return new TestLocEffect;
}

} // namespace zyn::test
