#pragma once

#include <tinyxml.h>

#include <string>

namespace zyn::impl {

// Length of the well-formed UTF-8 character at position, or 0 when the byte there does not
// begin one.
std::size_t Utf8Length(const std::string & text, std::size_t position);

// Prints a document as TinyXML's printer does (four blanks of indent per level, a line
// feed after each line), with changes that keep saved texts intact:
// - an element holding only text, CDATA sections included, is printed on one line, so
//   that no indent is added to a CDATA text;
// - "&" is always escaped; TinyXML's printer copies "&#x..." through, which changes the
//   text on reading and may produce a file that is not well-formed;
// - controls and bytes that are not well-formed UTF-8 are written as character references,
//   also inside CDATA texts, since the parser would otherwise misread them;
// - blanks that the parser would drop from a text (at either end, all but one of a row, a
//   byte order mark at the start) are written as character references, and a text of blanks
//   alone as a CDATA section, so that a text written reads back byte for byte (bytes outside
//   UTF-8 aside).
class XmlPrinter : public TiXmlVisitor {
public:
    const std::string & Text() const { return m_Text; }

    bool VisitEnter(const TiXmlElement & element, const TiXmlAttribute * firstAttribute) override;
    bool VisitExit(const TiXmlElement & element) override;
    bool Visit(const TiXmlDeclaration & declaration) override;
    bool Visit(const TiXmlText & text) override;
    bool Visit(const TiXmlComment & comment) override;
    bool Visit(const TiXmlUnknown & unknown) override;

private:
    void Indent();
    void LineBreak();

    std::string m_Text;
    int m_Depth = 0;
    bool m_Inline = false;
};

} // namespace zyn::impl
