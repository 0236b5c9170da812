/*
 * Reads one layer of a location description from XML into a tree of LocLayer nodes and answers
 * questions about that tree. The constructor reads the element's values, builds a child for each
 * Group element (paired with the extension Group of the same name), then inserts the extension's
 * GroupExt elements. ReadPacked later walks a matching quads tree to attach atlas data. Rectangles
 * and sources are resolved through the tree. Calc and Render signal event sinks parent before
 * children, each delivery switched to the sink's maker through a ScriptWorkCharge.
 */
#include "game/locations/LocLayer.h"

#include "engine/graphics/sprites/PackedImageRects.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/ScriptWorkCharge.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"

#include <algorithm>
#include <array>

namespace TarnelCore {
namespace {

// One row of the table that maps XML Type words to layer types, searched linearly in both
// directions.
struct TypeWord {
    const char * word;
    int type;
};

// Two words share the passage type; the first one is the one written.
constexpr std::array<TypeWord, 16> c_TypeWords = {{
    {"Folder", LocLayerFolder},
    {"Closeup", LocLayerCloseup},
    {"Background", LocLayerBackground},
    {"Animation", LocLayerAnimation},
    {"Drag", LocLayerDrag},
    {"Drop", LocLayerDrop},
    {"SearchObject", LocLayerSearchObject},
    {"Inventory", LocLayerInventory},
    {"LocationPassage", LocLayerPassage},
    {"SubLocationPassage", LocLayerPassage},
    {"GhostPortal", LocLayerGhostPortal},
    {"Mask", LocLayerMask},
    {"Image", LocLayerImage},
    {"ClickSite", LocLayerClickSite},
    {"SearchObjectOptional", LocLayerSearchObjectOptional},
    {"TransparentMask", LocLayerTransparentMask},
}};

// A name's index is its render layer value: ParseLayerType returns the index and MakeLayerTypeName
// reads it back.
constexpr std::array<const char *, 8> c_RenderLayerNames = {
    "Null", "LocLayerBack", "LocLayer", "LocLayerTop", "ParallaxLevelTop", "LocationTop", "LocationOverlayTop", "UITop",
};

// "left, right, top, bottom" in whole numbers; anything else is the zero rectangle.
// "left, right, top, bottom" in whole numbers; an empty rectangle when missing or when it
// does not read as four (named in the log).
zyn::RectT<float> ReadPosition(const zyn::XmlNode & element)
{
    zyn::RefCounterPtr<zyn::XmlNode> node;
    std::vector<int> values;
    // Only the wrong count of numbers is reported at this point.
    if (!element.GetChild("Position", node) || !zyn::ReadValue(*node, node->GetString(), values)) {
        return zyn::RectT<float>();
    }
    if (values.size() != 4) {
        zyn::DataMistakes::Report(
            zyn::ValueMistake(*node, node->GetString(), "four whole numbers: left, right, top, bottom"));
        return zyn::RectT<float>();
    }
    // The XML order is left, right, top, bottom. Example: "10, 50, 20, 80" gives left 10, top 20,
    // right 50 and bottom 80.
    return zyn::RectT<float>(static_cast<float>(values[0]), static_cast<float>(values[2]),
                             static_cast<float>(values[1]), static_cast<float>(values[3]));
}

bool IsZeroSized(const zyn::RectT<float> & rect)
{
    // Both sides must be zero: a rectangle 0 wide but 10 high still takes part in GetRect's union.
    return rect.GetWidth() == 0.0f && rect.GetHeight() == 0.0f;
}

// The child "Group" of an extension element that has exactly the name; the first one wins.
zyn::RefCounterPtr<zyn::XmlNode> FindExtension(const zyn::XmlNode * extension, const std::string & name)
{
    if (!extension) {
        return zyn::RefCounterPtr<zyn::XmlNode>();
    }
    for (auto group = extension->GetFirstChild(); group; group = group->GetNextSibling()) {
        if (group->GetName() == "Group" && group->GetString("Name", std::string()) == name) {
            return group;
        }
    }
    return zyn::RefCounterPtr<zyn::XmlNode>();
}

// The Names of the element's Group ancestors and its own, from the root: "pond/Level 1/duck";
// a Group without a Name shows as "?".
std::string GroupNames(const zyn::XmlNode & element)
{
    std::string names;
    zyn::RefCounterPtr<zyn::XmlNode> node(new zyn::XmlNode(element));
    while (node && (node->GetName() == "Group" || node->GetName() == "GroupExt")) {
        const std::string name = node->GetString("Name", std::string());
        names = (name.empty() ? std::string("?") : name) + (names.empty() ? "" : "/" + names);
        zyn::RefCounterPtr<zyn::XmlNode> parent;
        node = node->GetParent(parent) ? parent : zyn::RefCounterPtr<zyn::XmlNode>();
    }
    return names;
}

// Always throws through the stream's end. The document name, when given, comes first in the
// message.
[[noreturn]] void ThrowMissingChild(const zyn::XmlNode & element, const char * child, const std::string & document)
{
    zyn::ExceptionStream() << (document.empty() ? "" : document + ": ") << "XML node error: " << element.GetPath()
                           << ", the layer '" << GroupNames(element) << "'. Missing or invalid child: " << child
                           << zyn::ExceptionStreamEnd;
}

} // namespace

LocLayer::LocLayer(const zyn::XmlNode & element, const zyn::XmlNode * extension, const std::string & document)
{
    // Type is checked before Name, so an element missing both is reported for its Type.
    if (!ParseTypeWord(element.GetString("Type", std::string()), m_Type)) {
        ThrowMissingChild(element, "Type", document);
    }
    m_Name = element.GetString("Name", std::string());
    if (m_Name.empty()) {
        ThrowMissingChild(element, "Name", document);
    }
    m_ExtractId = element.GetValue<int>("ExtractId", 0);
    m_Source = element.GetString("Source", std::string());
    m_Rect = ReadPosition(element);
    m_MultiPosition = element.GetValue<bool>("MultiPosition", false);

    // Only Group children become layers, each built with the extension Group of the same Name, or
    // with none.
    for (auto child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != "Group") {
            continue;
        }
        const zyn::RefCounterPtr<zyn::XmlNode> childExtension =
            FindExtension(extension, child->GetString("Name", std::string()));
        zyn::RefCounterPtr<LocLayer> layer = new LocLayer(*child, childExtension.Get(), document);
        AddChild(*layer);
    }
    // The extension is read after the XML children so that InsertBefore can name them.
    if (extension) {
        ReadExtension(*extension, document);
    }
}

LocLayer::LocLayer(const std::string & name) : m_Name(name)
{
}

LocLayer::~LocLayer()
{
    // Children are reference counted and can outlive this layer, so their parent pointer is
    // cleared; GetPath, GetRoot and Contains then stop at them.
    for (const auto & child : m_Children) {
        child->m_pParent = nullptr;
    }
}

void LocLayer::ReadExtension(const zyn::XmlNode & extension, const std::string & document)
{
    m_Clonable = extension.GetValue<bool>("Clonable", false);
    for (auto extra = extension.GetFirstChild(); extra; extra = extra->GetNextSibling()) {
        if (extra->GetName() != "GroupExt") {
            continue;
        }
        zyn::RefCounterPtr<LocLayer> layer = new LocLayer(*extra, nullptr, document);
        // The before layer is looked up by path, but it is used only when it is a direct child. An
        // empty, unknown or deeper name appends the new layer at the end.
        InsertChild(*layer, FindChild(extra->GetString("InsertBefore", std::string())));
    }
}

bool LocLayer::ParseTypeWord(const std::string & word, int & type)
{
    for (const TypeWord & row : c_TypeWords) {
        if (word == row.word) {
            type = row.type;
            return true;
        }
    }
    return false;
}

std::string LocLayer::MakeTypeWord(int type)
{
    for (const TypeWord & row : c_TypeWords) {
        if (row.type == type) {
            return row.word;
        }
    }
    return std::string();
}

int LocLayer::ParseLayerType(const std::string & name)
{
    for (std::size_t i = 0; i < c_RenderLayerNames.size(); ++i) {
        if (name == c_RenderLayerNames[i]) {
            return static_cast<int>(i);
        }
    }
    // An unknown name falls back to the normal render layer instead of failing.
    return LocRenderLayer;
}

std::string LocLayer::MakeLayerTypeName(int renderLayer)
{
    if (renderLayer < 0 || renderLayer >= static_cast<int>(c_RenderLayerNames.size())) {
        return std::string();
    }
    return c_RenderLayerNames[static_cast<std::size_t>(renderLayer)];
}

// Example: "  duck  2 " is trimmed to "duck  2", split at the first blank into base name "duck",
// and the rest is trimmed to the tail "2".
void LocLayer::SplitName(const std::string & text, std::string & baseName, std::string & tail)
{
    static const char * const c_Blanks = " \t";
    const std::string trimmed = zyn::TrimString(c_Blanks, text);
    const std::size_t gap = trimmed.find_first_of(c_Blanks);
    if (gap == std::string::npos) {
        baseName = trimmed;
        tail.clear();
        return;
    }
    baseName = trimmed.substr(0, gap);
    tail = zyn::TrimString(c_Blanks, trimmed.substr(gap));
}

namespace {

// Names, with their line, packed rectangles of the layer that do not read, before the
// location that shows the layer stops the game on them.
void NamePackedRectsMistake(const zyn::XmlNode & quads, const std::string & layer, const std::string & rects)
{
    try {
        // The parsed rectangles are thrown away; only whether reading them throws matters.
        const zyn::RefCounterPtr<zyn::PackedImageRects> read(new zyn::PackedImageRects(rects));
    } catch (const zyn::Exception &) {
        zyn::DataMistakes::Report(quads.Where() + ": the PackedRects of the layer " + layer +
                                  " do not read as packed rectangles (cut short?); the game stops where the "
                                  "location is shown.");
    }
}

} // namespace

void LocLayer::ReadPacked(const zyn::XmlNode * quads)
{
    if (!quads) {
        return;
    }
    m_PackedSource = quads->GetString("PackedSource", std::string());
    m_PackedRects = quads->GetString("PackedRects", std::string());
    // The rectangles are checked only when a packed source will make them used.
    if (!m_PackedSource.empty()) {
        NamePackedRectsMistake(*quads, GetName(true), m_PackedRects);
    }
    m_AutoMaskSource = quads->GetString("AutoMaskSource", std::string());
    m_Optional = quads->GetValue<bool>("Optional", false);

    // Children are paired with the quads element's Group children by position, and other elements
    // are skipped. When the Groups run out, the remaining children get null and read nothing.
    zyn::RefCounterPtr<zyn::XmlNode> group = quads->GetFirstChild();
    for (const auto & child : m_Children) {
        while (group && group->GetName() != "Group") {
            group = group->GetNextSibling();
        }
        child->ReadPacked(group.Get());
        if (group) {
            group = group->GetNextSibling();
        }
    }
}

void LocLayer::Adopt(LocLayer & child)
{
    child.m_pParent = this;
    // An Image placed directly in a Folder becomes a SearchObject. This holds for XML children and
    // for inserted extension layers alike.
    if (child.m_Type == LocLayerImage && m_Type == LocLayerFolder) {
        child.m_Type = LocLayerSearchObject;
    }
}

void LocLayer::AddChild(LocLayer & child)
{
    Adopt(child);
    m_Children.emplace_back(&child);
}

void LocLayer::InsertChild(LocLayer & child, const LocLayer * before)
{
    const auto place = std::find_if(m_Children.begin(), m_Children.end(),
                                    [before](const zyn::RefCounterPtr<LocLayer> & c) { return c.Get() == before; });
    if (!before || place == m_Children.end()) {
        AddChild(child);
        return;
    }
    Adopt(child);
    m_Children.emplace(place, &child);
}

LocLayer * LocLayer::FindChild(const std::string & path) const
{
    const std::size_t slash = path.find('/');
    // Matching ignores case and goes one path segment at a time. The first child whose name
    // matches decides, so a later sibling with the same name is never searched. Child names are
    // trimmed by GetName, but path segments are not.
    const std::string first = zyn::CharConv::ToLower(path.substr(0, slash));
    for (const auto & child : m_Children) {
        if (zyn::CharConv::ToLower(child->GetName(false)) != first) {
            continue;
        }
        if (slash == std::string::npos) {
            return child.Get();
        }
        return child->FindChild(path.substr(slash + 1));
    }
    return nullptr;
}

bool LocLayer::Contains(const LocLayer * layer) const
{
    // Climbs from the given layer, so this is true for this layer itself and for any of its
    // descendants.
    for (; layer; layer = layer->m_pParent) {
        if (layer == this) {
            return true;
        }
    }
    return false;
}

std::string LocLayer::GetName(bool withPath) const
{
    const std::string name = zyn::TrimString(" ", m_Name);
    if (!withPath) {
        return name;
    }
    const std::string path = GetPath();
    return path.empty() ? name : path + "/" + name;
}

std::string LocLayer::GetObjectName() const
{
    std::string baseName;
    std::string tail;
    SplitName(m_Name, baseName, tail);
    return baseName;
}

std::string LocLayer::GetPath() const
{
    std::string path;
    // The root, the ancestor without a parent, is left out, so a direct child of the root has an
    // empty path and GetName(true) is just its name.
    for (const LocLayer * ancestor = m_pParent; ancestor && ancestor->m_pParent; ancestor = ancestor->m_pParent) {
        path = path.empty() ? ancestor->GetName(false) : ancestor->GetName(false) + "/" + path;
    }
    return path;
}

zyn::RectT<float> LocLayer::GetRect() const
{
    zyn::RectT<float> rect = m_Rect;
    // Zero-sized rectangles are left out of the union, so that layers without a position do not
    // stretch it to the origin. Example: an empty own rectangle with children (0, 0, 10, 10) and
    // (5, 5, 20, 20) gives (0, 0, 20, 20).
    bool zeroSized = IsZeroSized(rect);
    for (const auto & child : m_Children) {
        const zyn::RectT<float> childRect = child->GetRect();
        if (IsZeroSized(childRect)) {
            continue;
        }
        if (zeroSized) {
            rect = childRect;
            zeroSized = false;
        } else {
            rect = rect.Union(childRect);
        }
    }
    return rect;
}

std::string LocLayer::GetSource() const
{
    // Depth first: the own source wins, then the first non-empty source found among the children
    // in order.
    if (!m_Source.empty()) {
        return m_Source;
    }
    for (const auto & child : m_Children) {
        std::string source = child->GetSource();
        if (!source.empty()) {
            return source;
        }
    }
    return std::string();
}

LocLayer & LocLayer::GetRoot()
{
    LocLayer * layer = this;
    while (layer->m_pParent) {
        layer = layer->m_pParent;
    }
    return *layer;
}

LocLayer * LocLayer::FindMaskLayer()
{
    // Looks only at this layer and its direct children, not deeper.
    if (m_Type == LocLayerMask) {
        return this;
    }
    for (const auto & child : m_Children) {
        if (child->m_Type == LocLayerMask) {
            return child.Get();
        }
    }
    return nullptr;
}

LocLayer & LocLayer::GetLastLeaf()
{
    LocLayer * layer = this;
    while (!layer->m_Children.empty()) {
        layer = layer->m_Children.back().Get();
    }
    return *layer;
}

void LocLayer::ClearPackedRects()
{
    // A clonable layer keeps its packed rectangles, and because of the early return its whole
    // subtree keeps them too.
    if (m_Clonable) {
        return;
    }
    m_PackedRects.clear();
    for (const auto & child : m_Children) {
        child->ClearPackedRects();
    }
}

void LocLayer::Move(float dx, float dy)
{
    // Only descendants are shifted; this layer's own rectangle stays. Each descendant is shifted
    // once: its rectangle here, its children by the recursive call.
    for (const auto & child : m_Children) {
        child->m_Rect = child->m_Rect.Offset(zyn::PointT<float>(dx, dy));
        child->Move(dx, dy);
    }
}

template <class... Params, class... Args>
void LocLayer::SignalCharged(void (LocLayerEventSink::*handler)(Params...), Args &&... args)
{
    // One charge serves the whole delivery and is switched to each sink's maker in turn. A sink
    // whose maker cannot be switched to gets OnMakerStopped instead of the event.
    zyn::ScriptWorkCharge charge;
    m_LayerEvents.Deliver([&](LocLayerEventSink & sink) {
        if (charge.Switch(sink.GetMaker())) {
            (sink.*handler)(args...);
        } else {
            sink.OnMakerStopped();
        }
    });
}

void LocLayer::Calc(float frameTime)
{
    // Every sink on this layer gets the pre-calc event before any sink gets the calc event, and
    // the children are stepped only after that.
    SignalCharged(&LocLayerEventSink::OnLayerPreCalc, *this, frameTime);
    SignalCharged(&LocLayerEventSink::OnLayerCalc, *this, frameTime);
    for (const auto & child : m_Children) {
        child->Calc(frameTime);
    }
}

void LocLayer::Render(int renderLayer)
{
    if (renderLayer == LocRenderLayer) {
        // The normal pass also signals the back and top passes, in that order, so sinks set to
        // those render layers draw around the normal ones of the same layer.
        for (int type : {LocRenderLayerBack, LocRenderLayer, LocRenderLayerTop}) {
            SignalCharged(&LocLayerEventSink::OnLayerRender, *this, type);
        }
    } else {
        SignalCharged(&LocLayerEventSink::OnLayerRender, *this, renderLayer);
    }
    for (const auto & child : m_Children) {
        child->Render(renderLayer);
    }
}

} // namespace TarnelCore
