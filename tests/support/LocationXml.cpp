/*
 * Builds the XML text that tests write as location documents, and turns loaded layer and folder
 * trees back into indented text that tests can compare. XmlElementText gathers a body of escaped
 * keys and finished child texts, and wraps it in its own tags only when Text is called, so
 * LayerXml and NamedGroupXml return builders that callers keep chaining. DescribeLayerTree and
 * DescribeFolderTree each start a stream and hand it to a recursive helper that writes one line
 * per node, parent before children.
 */
#include "support/LocationXml.h"

#include "engine/runtime/Rect.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"

#include <sstream>

namespace zyn::test {
namespace {

// Escapes only the three characters that would break element text; quotes pass unchanged, which is
// enough because Key places the text between tags, not in an attribute.
std::string Escape(const std::string & text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void DescribeLayer(const TarnelCore::LocLayer & layer, int depth, std::ostringstream & out)
{
    const RectT<float> & rect = layer.GetOwnRect();
    // Two blanks per depth, so a child of the root reads like `  TYPE "wall" ~1 [0,0,800,600]`
    // with TYPE the type word; the rectangle here is left,top,right,bottom, unlike the
    // left,right,top,bottom order of PositionText.
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << TarnelCore::LocLayer::MakeTypeWord(layer.GetType())
        << " \"" << layer.GetRawName() << "\" ~" << layer.GetExtractId() << " [" << rect.left << "," << rect.top << ","
        << rect.right << "," << rect.bottom << "]";
    if (layer.IsMultiPosition()) {
        out << " multi";
    }
    if (layer.IsClonable()) {
        out << " clonable";
    }
    if (!layer.GetOwnSource().empty()) {
        out << " source=" << layer.GetOwnSource();
    }
    if (!layer.GetPackedSource().empty()) {
        out << " packed=" << layer.GetPackedSource();
    }
    if (!layer.GetPackedRects().empty()) {
        out << " rects=" << layer.GetPackedRects();
    }
    if (!layer.GetAutoMaskSource().empty()) {
        out << " automask=" << layer.GetAutoMaskSource();
    }
    if (layer.IsOptional()) {
        out << " optional";
    }
    // Scale is shown when either axis differs from 1, and then both values are written.
    if (layer.GetScaleX() != 1.0f || layer.GetScaleY() != 1.0f) {
        out << " scale=" << layer.GetScaleX() << "," << layer.GetScaleY();
    }
    out << "\n";
    for (const auto & child : layer.GetChildren()) {
        DescribeLayer(*child, depth + 1, out);
    }
}

void DescribeFolder(const TarnelCore::LocFolder & folder, int depth, std::ostringstream & out)
{
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    // The objects are listed under their folder, two blanks deeper, before any of its sub-folders.
    out << indent << "folder \"" << folder.GetLayer().GetName(true) << "\"\n";
    for (const auto & object : folder.GetObjects()) {
        out << indent << "  object " << object->GetName() << "\n";
    }
    for (const auto & sub : folder.GetSubFolders()) {
        DescribeFolder(*sub, depth + 1, out);
    }
}

} // namespace

XmlElementText::XmlElementText(const std::string & name) : m_Name(name)
{
}

XmlElementText & XmlElementText::Key(const std::string & name, const std::string & text)
{
    // The element name goes in as given; only the text is escaped.
    m_Body += "<" + name + ">" + Escape(text) + "</" + name + ">";
    return *this;
}

XmlElementText & XmlElementText::Add(const XmlElementText & child)
{
    // Takes the child's text as it is now, so keys added to the child afterwards never reach this
    // element.
    m_Body += child.Text();
    return *this;
}

std::string XmlElementText::Text() const
{
    return "<" + m_Name + ">" + m_Body + "</" + m_Name + ">";
}

XmlElementText LayerXml(const std::string & type, const std::string & name)
{
    // Type is written before Name in the element.
    return XmlElementText("Group").Key("Type", type).Key("Name", name);
}

XmlElementText NamedGroupXml(const std::string & name)
{
    return XmlElementText("Group").Key("Name", name);
}

std::string AnimationTimelineXml(int frames, float frameTime, const std::string & extra)
{
    const std::string count = std::to_string(frames);
    // The only two sprite keyframes are frame 0 with index 0 and frame N with index N, so with
    // frames 8 the last one is frame 8, index 8; the single speed keyframe sets the frame time
    // from frame 0 on.
    return "<TimelineAnimation><FrameCount>" + count + "</FrameCount>" + extra +
           "<ObjectAnimation><ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame>"
           "<FrameTime>" + ToXml(frameTime) + "</FrameTime></KeyFrame></ObjectAnimation>"
           "<ObjectAnimation><ObjectId>LocAnimationSprite</ObjectId>"
           "<KeyFrame><Type>spriteframe</Type><Frame>0</Frame><FrameIndex>0</FrameIndex></KeyFrame>"
           "<KeyFrame><Type>spriteframe</Type><Frame>" + count + "</Frame><FrameIndex>" + count +
           "</FrameIndex></KeyFrame></ObjectAnimation></TimelineAnimation>";
}

std::string PositionText(int left, int right, int top, int bottom)
{
    // PositionText(300, 500, 200, 400) gives "300,500,200,400" for a rectangle from (300,200) to
    // (500,400).
    return ToString(left) + "," + ToString(right) + "," + ToString(top) + "," + ToString(bottom);
}

std::string DescribeLayerTree(const TarnelCore::LocLayer & root)
{
    std::ostringstream out;
    DescribeLayer(root, 0, out);
    return out.str();
}

std::string DescribeFolderTree(const TarnelCore::LocFolder & root)
{
    std::ostringstream out;
    DescribeFolder(root, 0, out);
    return out.str();
}

} // namespace zyn::test
