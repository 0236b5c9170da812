/*
 * Reads one element's attributes straight from TinyXML while holding a reference that keeps the
 * document alive.
 */
#include "engine/runtime/XmlNodeAttributes.h"

#include "engine/runtime/XmlDocument.h"

namespace zyn {

XmlNodeAttributes::XmlNodeAttributes(impl::XmlDocument & document, const TiXmlElement & element)
    : m_Document(&document), m_pElement(&element)
{
}

XmlNodeAttributes::XmlNodeAttributes(const XmlNodeAttributes & other) = default;
XmlNodeAttributes & XmlNodeAttributes::operator=(const XmlNodeAttributes & other) = default;
XmlNodeAttributes::~XmlNodeAttributes() = default;

bool XmlNodeAttributes::IsEmpty() const
{
    return m_pElement->FirstAttribute() == nullptr;
}

std::string XmlNodeAttributes::GetString(const std::string & name, const std::string & defaultValue, bool * missing) const
{
    // A present but empty attribute gives "" with missing false; only an absent attribute yields
    // the default.
    const char * value = m_pElement->Attribute(name.c_str());
    if (missing) {
        *missing = value == nullptr;
    }
    return value ? std::string(value) : defaultValue;
}

} // namespace zyn
