#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

class TiXmlElement;

namespace zyn {

namespace impl {
class XmlDocument;
}

// Read access to the attributes of one element; keeps the element's document alive.
class XmlNodeAttributes {
public:
    XmlNodeAttributes(const XmlNodeAttributes & other);
    XmlNodeAttributes & operator=(const XmlNodeAttributes & other);
    ~XmlNodeAttributes();

    bool IsEmpty() const;
    std::string GetString(const std::string & name, const std::string & defaultValue, bool * missing = nullptr) const;

private:
    friend class XmlNode;
    XmlNodeAttributes(impl::XmlDocument & document, const TiXmlElement & element);

    RefCounterPtr<impl::XmlDocument> m_Document;
    const TiXmlElement * m_pElement;
};

} // namespace zyn
