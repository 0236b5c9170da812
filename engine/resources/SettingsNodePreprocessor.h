#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class XmlNode;

// Filters and rewrites settings by the attributes of their elements. Consulted only for
// elements that carry attributes.
class SettingsNodePreprocessor : public RefCounter {
public:
    // False leaves the child element out of an enumeration.
    virtual bool FilterChild(const XmlNode & child) = 0;
    // May rewrite a value just read from valueNode of the node whose main element is mainNode.
    virtual void ProcessValue(const XmlNode & mainNode, const XmlNode & valueNode, std::string & value) = 0;
};

} // namespace zyn
