#pragma once

#include <map>
#include <string>

namespace zyn {

// A help document: identifiers mapped to a topic and a message, read from an XML file
// (root "HelpFile", children "HelpItem" with "Id", "Topic" and "Message"). Messages have
// their text wildcards replaced at load time.
class XmlHelpLoader {
public:
    // The program's own help file: its folder, "/", its name and ".Help.xml".
    XmlHelpLoader();
    // Throws as the XML layer does when the file cannot be read or parsed.
    explicit XmlHelpLoader(const std::string & path);

    // False, with the out strings untouched, for an unknown identifier (compared exactly).
    bool FindHelp(const std::string & id, std::string & topic, std::string & message) const;

private:
    struct Entry {
        std::string topic;
        std::string message;
    };

    void Load(const std::string & path);

    std::map<std::string, Entry> m_Items;
};

} // namespace zyn
