#pragma once

#include <string>
#include <vector>

class TiXmlElement;

namespace zyn {

// What the text of a described element holds.
enum class e_XmlText {
    Any,
    // An integer, as FromXml reads it.
    Whole,
    // A number, as FromXml reads it.
    Number,
    // "true" or "false" (FromXml also reads "True" and "1" as true, anything else as false).
    Flag,
};

// One element that a data document may hold. '#' at the end of a name stands for a whole
// number: "Level#" is "Level1", "Level2", ...; '*' for any text: "Level*" is also "Level_a".
struct XmlSchemaElement {
    std::string name;
    e_XmlText text = e_XmlText::Any;
    // The names of the elements that it may hold, each described in the schema too.
    std::vector<std::string> children;
    // The attributes that its reader reads.
    std::vector<std::string> attributes;
    // What it holds is read by a reader that describes it elsewhere (or takes any name): it
    // is not checked here.
    bool open = false;
};

// The names that the readers of one kind of data document know: the root element and every
// element below it. A reader loads its document through its schema (CheckedXmlLoader), so
// that what a game maker writes and the reader does not know is named in the log, and asks
// for no name that its schema leaves out (a lookup of one is logged as an error).
class XmlSchema {
public:
    XmlSchema(std::string root, std::vector<XmlSchemaElement> elements);

    // One text per mistake, each after "DOCUMENT, line N: ": an element or attribute that is
    // not described where it stands (with the nearest known name), and a text that does not
    // read as what its element holds.
    // XmlFactory::ApplySchema checks a loaded document.
    std::vector<std::string> Check(const TiXmlElement & root, const std::string & document) const;

    // The element's description; null when the name is not described.
    const XmlSchemaElement * Find(const std::string & name) const;
    // True when the element may hold a child of the name: it is listed, or the element is
    // open or not described.
    bool Allows(const std::string & parent, const std::string & child) const;

    // The known name closest to the name: the same but for letter case, else one within a
    // few edits; "" when none is close.
    static std::string Nearest(const std::string & name, const std::vector<std::string> & known);

private:
    void CheckElement(const TiXmlElement & node, const XmlSchemaElement & element, const std::string & document,
                      std::vector<std::string> & out) const;

    std::string m_Root;
    std::vector<XmlSchemaElement> m_Elements;
};

} // namespace zyn
