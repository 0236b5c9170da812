#pragma once

#include <string>
#include <vector>

namespace zyn {

class XmlNode;

// A list of texts in an element of a saved document, read back byte for byte. The plain form,
// which saves have always had, is the items joined with "," as the element's text; it keeps
// only items that XML text keeps as they are. A list with any other item (blanks at an end or
// in a row, a control, a byte outside UTF-8, a ",", or an empty item) is written as one
// child "Escaped" instead, whose text is the items joined with ",", each "%", ",", blank and
// byte outside printable ASCII written as "%" and two hexadecimal digits.
class SavedList {
public:
    // Appends the pieces of text between separators, each with every byte it has (unlike
    // SplitString, which trims them); an empty text adds nothing.
    static void Split(const std::string & text, std::vector<std::string> & items, char separator);
    // Whether the plain form keeps the item as it is.
    static bool IsPlain(const std::string & item);
    // Replaces the element's content: the plain form when every item is plain.
    static void Write(XmlNode & element, const std::vector<std::string> & items);
    // Replaces the element's content with the escaped form.
    static void WriteEscaped(XmlNode & element, const std::vector<std::string> & items);
    // Whether the element holds the escaped form.
    static bool IsEscaped(const XmlNode & element);
    // Appends the items Write wrote; the plain form (of old saves as well) is split at ","
    // and trimmed as saves always were, and an empty text gives no items. False, appending nothing, when
    // the element's text is longer than limit bytes: a damaged list is not split.
    static bool Read(const XmlNode & element, std::vector<std::string> & items, std::size_t limit);
};

} // namespace zyn
