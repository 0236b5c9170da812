#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"
#include "game/locations/LocLayerEventSink.h"

#include <string>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

// The layer types of the description's "Type" words.
enum e_LocLayerType : int {
    LocLayerFolder = 0,
    LocLayerCloseup = 1,
    LocLayerBackground = 2,
    LocLayerAnimation = 3,
    LocLayerDrag = 4,
    LocLayerDrop = 5,
    LocLayerSearchObject = 6,
    LocLayerInventory = 7,
    LocLayerPassage = 8,
    LocLayerGhostPortal = 9,
    LocLayerMask = 10,
    LocLayerImage = 11,
    LocLayerClickSite = 12,
    LocLayerSearchObjectOptional = 13,
    LocLayerTransparentMask = 14,
};

// The render layer types, in the order in which the location screen draws them.
enum e_LocRenderLayer : int {
    LocRenderNull = 0,
    LocRenderLayerBack = 1,
    LocRenderLayer = 2,
    LocRenderLayerTop = 3,
    LocRenderParallaxLevelTop = 4,
    LocRenderLocationTop = 5,
    LocRenderLocationOverlayTop = 6,
    LocRenderUITop = 7,
};

// One group of a location description: a picture layer with its type, name, rectangle and
// image keys, and its sub-layers in description order. Layers also carry the per-frame
// callbacks of the objects and effects drawn in them.
class LocLayer : public zyn::RefCounter {
public:
    using Children = std::vector<zyn::RefCounterPtr<LocLayer>>;

    // Reads a "Group" element with its sub-layers; extension is the element of the "_ext"
    // document that belongs to it, or null. Throws the XML node error for an unknown "Type" or
    // an empty "Name", naming the document (when given) and the layer by its names from the
    // root, as the element's path alone does not tell one Group from another.
    LocLayer(const zyn::XmlNode & element, const zyn::XmlNode * extension, const std::string & document = std::string());
    // A layer that no description holds: type Background, a name and nothing else.
    explicit LocLayer(const std::string & name);
    ~LocLayer() override;
    LocLayer(const LocLayer &) = delete;
    LocLayer & operator=(const LocLayer &) = delete;

    // The type table. A word is found only when it matches exactly; a value is written as the
    // first word that has it ("LocationPassage" for 8), and as "" outside the table.
    static bool ParseTypeWord(const std::string & word, int & type);
    static std::string MakeTypeWord(int type);
    // Render layer type names ("LocLayerTop"); an unknown name reads as LocRenderLayer and a
    // value outside the table is written as "".
    static int ParseLayerType(const std::string & name);
    static std::string MakeLayerTypeName(int renderLayer);
    // "cup 2 left" gives the base name "cup" and the tail "2 left"; blanks and tabs around
    // either part go.
    static void SplitName(const std::string & text, std::string & baseName, std::string & tail);

    // Takes the packed-graphics keys of this layer from a "Group" of the quads document and
    // hands the sub-layers the following "Group" elements by position. Null does nothing.
    void ReadPacked(const zyn::XmlNode * quads);

    // Both apply the rule that an Image layer directly under a Folder is a search object.
    void AddChild(LocLayer & child);
    // Before `before` when it is a direct child, else at the end.
    void InsertChild(LocLayer & child, const LocLayer * before);
    // A "/" path of short names below this layer, compared without letter case; null when
    // nothing answers.
    LocLayer * FindChild(const std::string & path) const;
    bool Contains(const LocLayer * layer) const;

    // The name without surrounding blanks; withPath puts the folder path in front.
    std::string GetName(bool withPath) const;
    // The base name of the layer name (SplitName): the name of the object made from it.
    std::string GetObjectName() const;
    // The short names of the ancestors below the root, outermost first, joined by "/".
    std::string GetPath() const;
    // The own rectangle grown by every child rectangle that is not zero-sized; a zero-sized
    // own rectangle is replaced by the first such child's.
    zyn::RectT<float> GetRect() const;
    // The own source, else the first one found depth-first below.
    std::string GetSource() const;
    LocLayer & GetRoot();
    // This layer when it is a Mask, else its first Mask child, else null.
    LocLayer * FindMaskLayer();
    LocLayer & GetLastLeaf();

    // Empties the packed rectangles of this layer and its sub-layers; a clonable layer keeps
    // its own and those below it.
    void ClearPackedRects();
    // Moves every layer below this one (not this one).
    void Move(float dx, float dy);
    // Signals pre-calc and calc on this layer's sinks, then walks the children.
    void Calc(float frameTime);
    // Signals the render layer type on this layer's sinks (1, 2, 3 for type 2), then walks
    // the children.
    void Render(int renderLayer);

    // The keys of a layer that no description holds (the side stripes).
    void SetRect(const zyn::RectT<float> & rect) { m_Rect = rect; }
    void SetExtractId(int extractId) { m_ExtractId = extractId; }
    void SetSource(const std::string & source) { m_Source = source; }
    void SetScale(float x, float y)
    {
        m_ScaleX = x;
        m_ScaleY = y;
    }

    int GetType() const { return m_Type; }
    const std::string & GetRawName() const { return m_Name; }
    int GetExtractId() const { return m_ExtractId; }
    bool IsMultiPosition() const { return m_MultiPosition; }
    const zyn::RectT<float> & GetOwnRect() const { return m_Rect; }
    const std::string & GetOwnSource() const { return m_Source; }
    const std::string & GetPackedSource() const { return m_PackedSource; }
    const std::string & GetPackedRects() const { return m_PackedRects; }
    bool IsOptional() const { return m_Optional; }
    const std::string & GetAutoMaskSource() const { return m_AutoMaskSource; }
    float GetScaleX() const { return m_ScaleX; }
    float GetScaleY() const { return m_ScaleY; }
    bool IsClonable() const { return m_Clonable; }
    // The location keeps the packed rectangles of this layer and those below it, as for a
    // clonable layer: an image that builds later needs them.
    void KeepPackedRects() { m_Clonable = true; }
    LocLayer * GetParent() const { return m_pParent; }
    const Children & GetChildren() const { return m_Children; }

    const zyn::EventSourceT<LocLayerEventSink> & GetLayerEvents() const { return m_LayerEvents; }

private:
    void ReadExtension(const zyn::XmlNode & extension, const std::string & document);
    void Adopt(LocLayer & child);
    // Calls the handler of every sink, each on the account of the script that made it (the
    // gate of the scripts' per-frame work on the layers); a sink whose script was stopped by
    // its frame bound is told so instead.
    template <class... Params, class... Args>
    void SignalCharged(void (LocLayerEventSink::*handler)(Params...), Args &&... args);

    int m_Type = LocLayerBackground;
    std::string m_Name;
    int m_ExtractId = 0;
    bool m_MultiPosition = false;
    zyn::RectT<float> m_Rect;
    std::string m_Source;
    std::string m_PackedSource;
    std::string m_PackedRects;
    bool m_Optional = false;
    std::string m_AutoMaskSource;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    LocLayer * m_pParent = nullptr;
    Children m_Children;
    bool m_Clonable = false;
    zyn::EventSourceT<LocLayerEventSink> m_LayerEvents;
};

} // namespace TarnelCore
