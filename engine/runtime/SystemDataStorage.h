#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class XmlNode;

// A small XML document of machine-wide engine data, "ProgramData/system.dat" in the
// application-data location. Read once at first use; a missing or broken file gives an empty
// document with the root element "system".
class SystemDataStorage : public FrameworkSingleton {
public:
    static SystemDataStorage & Instance();

    const XmlNode & Xml() const { return *m_Root; }
    XmlNode & Xml() { return *m_Root; }

    // The file for the location in force now.
    static std::string GetDataFilePath();
    // Writes the document to the file; a failure is only logged.
    void Save();

private:
    friend class zyn::FrameworkSingletonFactory;
    SystemDataStorage();
    ~SystemDataStorage() override;

    RefCounterPtr<XmlNode> m_Root;
};

} // namespace zyn
