#pragma once

#include <string>

namespace TarnelCore {
class LocFolder;
class LocLayer;
} // namespace TarnelCore

namespace zyn::test {

// An XML element written as text: keys (child elements holding a text) and child elements
// in the order they were added.
class XmlElementText {
public:
    explicit XmlElementText(const std::string & name);

    XmlElementText & Key(const std::string & name, const std::string & text);
    XmlElementText & Add(const XmlElementText & child);
    std::string Text() const;

private:
    std::string m_Name;
    std::string m_Body;
};

// A layer element of a location description: "Group" with its "Type" and "Name".
XmlElementText LayerXml(const std::string & type, const std::string & name);
// An element of an "_ext" or quads document that only names its layer.
XmlElementText NamedGroupXml(const std::string & name);
// The "left, right, top, bottom" text of a description's "Position".
std::string PositionText(int left, int right, int top, int bottom);

// A timeline of `frames` frames of `frameTime` seconds whose sprite frame runs with the
// timeline frame; extra goes inside the element.
std::string AnimationTimelineXml(int frames, float frameTime, const std::string & extra = std::string());

// One line per layer, indented by depth: type word, name in quotes, "~" and the ExtractId,
// the rectangle "[left,top,right,bottom]", then the flags and keys that are set and the
// scale when it is not 1.
std::string DescribeLayerTree(const TarnelCore::LocLayer & root);
// One line per folder, indented by depth: "folder" and its layer's name, then one line per
// object with its name.
std::string DescribeFolderTree(const TarnelCore::LocFolder & root);

} // namespace zyn::test
