#include "engine/runtime/XmlPrinter.h"

#include <cstdio>

namespace zyn::impl {
namespace {

bool HoldsOnlyText(const TiXmlElement & element)
{
    for (const TiXmlNode * child = element.FirstChild(); child; child = child->NextSibling()) {
        if (!child->ToText()) {
            return false;
        }
    }
    return true;
}

void AppendEscaped(const std::string & text, std::string & out)
{
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            if (static_cast<unsigned char>(c) < 32) {
                char reference[8];
                std::snprintf(reference, sizeof(reference), "&#x%02X;", static_cast<unsigned>(c));
                out += reference;
            } else {
                out += c;
            }
        }
    }
}

} // namespace

void XmlPrinter::Indent()
{
    for (int i = 0; i < m_Depth; ++i) {
        m_Text += "    ";
    }
}

void XmlPrinter::LineBreak()
{
    m_Text += "\n";
}

bool XmlPrinter::VisitEnter(const TiXmlElement & element, const TiXmlAttribute * firstAttribute)
{
    Indent();
    m_Text += "<" + element.ValueStr();
    for (const TiXmlAttribute * attribute = firstAttribute; attribute; attribute = attribute->Next()) {
        m_Text += " " + attribute->NameTStr() + "=\"";
        AppendEscaped(attribute->ValueStr(), m_Text);
        m_Text += "\"";
    }
    if (!element.FirstChild()) {
        m_Text += " />";
        LineBreak();
    } else {
        m_Text += ">";
        m_Inline = HoldsOnlyText(element);
        if (!m_Inline) {
            LineBreak();
        }
    }
    ++m_Depth;
    return true;
}

bool XmlPrinter::VisitExit(const TiXmlElement & element)
{
    --m_Depth;
    if (!element.FirstChild()) {
        return true;
    }
    if (m_Inline) {
        m_Inline = false;
    } else {
        Indent();
    }
    m_Text += "</" + element.ValueStr() + ">";
    LineBreak();
    return true;
}

bool XmlPrinter::Visit(const TiXmlDeclaration & declaration)
{
    Indent();
    declaration.Print(nullptr, 0, &m_Text);
    LineBreak();
    return true;
}

bool XmlPrinter::Visit(const TiXmlText & text)
{
    if (!m_Inline) {
        Indent();
    }
    if (text.CDATA()) {
        m_Text += "<![CDATA[" + text.ValueStr() + "]]>";
    } else {
        AppendEscaped(text.ValueStr(), m_Text);
    }
    if (!m_Inline) {
        LineBreak();
    }
    return true;
}

bool XmlPrinter::Visit(const TiXmlComment & comment)
{
    Indent();
    m_Text += "<!--" + comment.ValueStr() + "-->";
    LineBreak();
    return true;
}

bool XmlPrinter::Visit(const TiXmlUnknown & unknown)
{
    Indent();
    m_Text += "<" + unknown.ValueStr() + ">";
    LineBreak();
    return true;
}

} // namespace zyn::impl
