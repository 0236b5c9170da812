#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TiXmlElement;

namespace zyn {

struct DataLimit;

// What the text of a described element holds.
enum class e_XmlText {
    Any,
    // An integer, as FromXml reads it.
    Whole,
    // A number, as FromXml reads it.
    Number,
    // "true" or "false" (FromXml also reads "True" and "1" as true, anything else as false).
    Flag,
    // "x, y", two numbers.
    Point,
    // Whole numbers separated by ",".
    Wholes,
    // Numbers separated by ",".
    Numbers,
};

// How the reader of an element whose children are keys reads a child given twice.
enum class e_XmlRepeat {
    // The first counts, a later one is not read.
    FirstCounts,
    // The later counts, the earlier one is not read.
    LaterCounts,
    // Each is read in turn, as a text document's keys and groups are: of a text, the later
    // counts; a child that holds elements adds its texts, replacing those given already. A
    // text named by a name of the element's leavesNamed kind (a language) ends the reading of
    // its parent, so of two such the first counts.
    InTurn,
};

// An attribute that a reader reads, and what its value holds.
struct XmlSchemaAttribute {
    XmlSchemaAttribute(const char * name, e_XmlText value = e_XmlText::Any) : name(name), value(value) {}
    XmlSchemaAttribute(std::string name, e_XmlText value = e_XmlText::Any) : name(std::move(name)), value(value) {}

    std::string name;
    e_XmlText value;
    // Where not null, the numbers that it takes (DataLimits), found as an element's are.
    const DataLimit * limit = nullptr;
};

// The names of each kind that a reader knows from elsewhere (another document, say), for the
// elements that refer to a name of that kind.
using XmlSchemaNames = std::map<std::string, std::vector<std::string>>;

// One element that a data document may hold. '#' at the end of a name stands for a whole
// number: "Level#" is "Level1", "Level2", ...; '*' for any text: "Level*" is also "Level_a";
// "{os}" for the platform that readers name with the wildcard: "Width{os}" is "Width" and
// "Width_PC", "Width_iOS", "Width_Android".
struct XmlSchemaElement {
    // An element that holds text of the kind.
    static XmlSchemaElement Text(std::string name, e_XmlText text = e_XmlText::Any,
                                 std::vector<XmlSchemaAttribute> attributes = {});
    // An element that holds the children named.
    static XmlSchemaElement Holder(std::string name, std::vector<std::string> children,
                                   std::vector<XmlSchemaAttribute> attributes = {});
    // An element whose content a reader of its own reads (or that takes any name).
    static XmlSchemaElement Open(std::string name, std::vector<XmlSchemaAttribute> attributes = {});
    // The same element, its children that hold elements of any name (see nests).
    XmlSchemaElement Nesting() const;
    // The same element, the children that hold text named by names of the kind (see
    // leavesNamed).
    XmlSchemaElement LeavesNamed(std::string kind) const;
    // The same element, its text a name of the kind (see defines and refersTo).
    XmlSchemaElement Defining(std::string kind) const;
    XmlSchemaElement ReferringTo(std::string kind) const;
    // The same, its text names of the kind separated by ",".
    XmlSchemaElement ReferringToEach(std::string kind) const;
    // The same element, its children named by names of the kind (see childrenNamed).
    XmlSchemaElement ChildrenNamed(std::string kind) const;
    // The same element, each of its children named once (see unique); a child given twice is
    // read as repeat says.
    XmlSchemaElement Unique(e_XmlRepeat repeat = e_XmlRepeat::FirstCounts) const;
    // The same element, its reader's own words for what becomes of a text that does not
    // read (see outcome).
    XmlSchemaElement Outcome(std::string words) const;
    // The same element, its text read by the reader's own parser (see reads), and the numbers
    // that such a text holds where they have a limit (see numbers).
    XmlSchemaElement Reading(std::string kind, bool (*reads)(const std::string &),
                             std::vector<double> (*numbers)(const std::string &) = nullptr) const;
    // The same element, its limits those of the document named (see limitsOf).
    XmlSchemaElement LimitsOf(std::string document) const;

    std::string name;
    e_XmlText text = e_XmlText::Any;
    // The names of the elements that it may hold, each described in the schema too: by the
    // element of its name, or, written "Name:Key", by the element named Key, so that one name
    // can hold different things in different places ("Properties:GameUI Properties"). The
    // first entry that matches a child describes it.
    std::vector<std::string> children;
    // The attributes that its reader reads.
    std::vector<XmlSchemaAttribute> attributes;
    // What it holds is read by a reader that describes it elsewhere (or takes any name): it
    // is not checked here.
    bool open = false;
    // A child of any name that holds elements is one more of its kind, described by the
    // pattern that its name matches (groups of events, as deep as wanted); a child that holds
    // text must be listed, so that a misspelt key is not taken for a group.
    bool nests = false;
    // A child that holds text may also be named by a name of this kind that the reader gives
    // (a language, say); with nests, a child that holds nothing is one more of its kind. When
    // the reader gives no names of the kind, such a child may take any name.
    std::string leavesNamed;
    // Its text is a name of this kind (say "location"), to which other elements refer.
    std::string defines;
    // Its text, where not empty, must be a name of this kind: one that the document defines
    // or that the reader gives. Where neither knows a name of the kind, the reference is not
    // checked: a reader that cannot know them (the settings loader, say) leaves it to one
    // that does.
    std::string refersTo;
    // Its text is a list of such names, separated by "," (blanks around each left out).
    bool refersToEach = false;
    // The names of its children that no entry names exactly (a table by box, say, beside its
    // "Default") must be names of this kind, checked as refersTo is.
    std::string childrenNamed;
    // Its children are keys, each named once: a second child of a name is named, with what
    // its reader makes of it (repeat).
    bool unique = false;
    e_XmlRepeat repeat = e_XmlRepeat::FirstCounts;
    // Where not null, the parser of the element's text (a place on the screen, say), which
    // its reader reads with it: false when the whole text does not read, which is named as
    // "not " and readsKind ("a place such as left 10, top 20").
    bool (*reads)(const std::string &) = nullptr;
    std::string readsKind;
    // Where not null, the numbers of a text that reads (both ends of a range, say): the
    // element's limit bounds each, as it bounds each number of a list.
    std::vector<double> (*numbers)(const std::string &) = nullptr;
    // Where not null, the numbers that its key takes (DataLimits): a number outside them (or
    // any number of its list or point) is named. The schema finds it in the table by the
    // element's name and its root, or limitsOf where given: a part that several documents
    // hold alike (a timeline) has one set of limits.
    const DataLimit * limit = nullptr;
    std::string limitsOf;
    // Where not empty, what becomes of a text that does not read ("it is not read" else).
    std::string outcome;
};

// The names that the readers of one kind of data document know: the root element and every
// element below it. A reader loads its document through its schema (CheckedXmlLoader), so
// that what a game maker writes and the reader does not know is named in the log, and asks
// for no name that its schema leaves out (a lookup of one is logged as an error).
class XmlSchema {
public:
    // root is the root element's name, or a pattern of it; its description is the element
    // of that name.
    XmlSchema(std::string root, std::vector<XmlSchemaElement> elements);

    // One text per mistake, each after "DOCUMENT, line N: ": an element or attribute that is
    // not described where it stands (with the nearest known name), a text that does not read
    // as what its element or attribute holds, a key given twice, and a reference to a name
    // that neither the document nor the given names hold.
    // XmlFactory::ApplySchema checks a loaded document.
    std::vector<std::string> Check(const TiXmlElement & root, const std::string & document,
                                   const XmlSchemaNames & given = XmlSchemaNames()) const;

    // The element's description; null when the name is not described.
    const XmlSchemaElement * Find(const std::string & name) const;
    // Every element that the schema describes, the root's among them.
    const std::vector<XmlSchemaElement> & Elements() const { return m_Elements; }
    // The description of the element where it stands in its document, found from the root
    // through each element on the way; null when one of them is not described.
    const XmlSchemaElement * DescribeAt(const TiXmlElement & element) const;
    // The first step of a reader's lookup (a slash-separated path from an element of the name
    // and description) that the schema does not allow: the name of the parent and of the
    // child that it may not hold; empty names when every step is allowed. A lookup is checked
    // as far as the elements it passes are described and not open.
    std::pair<std::string, std::string> UnknownStep(const XmlSchemaElement & from, const std::string & name,
                                                    const std::string & path) const;

    // The known name closest to the name: the same but for letter case, else one within a
    // few edits; "" when none is close.
    static std::string Nearest(const std::string & name, const std::vector<std::string> & known);

private:
    struct Walk;

    void CheckElement(const TiXmlElement & node, const XmlSchemaElement & element, Walk & walk) const;
    void CheckAttributes(const TiXmlElement & node, const XmlSchemaElement & element, Walk & walk) const;
    // The description of the child where the element stands; null when it is not known there.
    const XmlSchemaElement * Describe(const XmlSchemaElement & element, const TiXmlElement & child,
                                      const Walk & walk) const;
    // The description that the first of the element's entries that lists the child names;
    // null when none lists it.
    const XmlSchemaElement * Listed(const XmlSchemaElement & element, const std::string & child) const;

    std::string m_Root;
    std::vector<XmlSchemaElement> m_Elements;
    // Each element's index by its name (the first of a name), and those named by a pattern.
    std::unordered_map<std::string, std::size_t> m_Named;
    std::vector<std::size_t> m_Patterns;
};

} // namespace zyn
