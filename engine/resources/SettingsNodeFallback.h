#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlPath.h"

#include <map>
#include <string>

namespace zyn {

class SettingsNode;

// Supplies values that no element of a settings node holds.
class SettingsNodeFallback : public RefCounter {
public:
    // True, with the value, when the fallback answers a read of the path made on the node.
    virtual bool GetFallbackString(const SettingsNode & node, const XmlPath & path, std::string & value) const = 0;
    // True, with the place, when the fallback's value of the path comes from a data document
    // other than the node's, so that the log names the line that the game maker wrote.
    virtual bool GetFallbackWhere(const SettingsNode & node, const XmlPath & path, std::string & where) const;

    // The node the fallback is attached to (SettingsNode::SetFallback), or null.
    void SetOwner(const SettingsNode * owner) { m_pOwner = owner; }
    const SettingsNode * GetOwner() const { return m_pOwner; }

private:
    const SettingsNode * m_pOwner = nullptr;
};

// A table of key paths and values that answers reads made on its owner only, so a child
// that inherits it gets nothing from it. "{os}" in a key is tried for the current platform
// first, then without the wildcard.
class SettingsNodeSimpleFallback : public SettingsNodeFallback {
public:
    SettingsNodeSimpleFallback() = default;
    SettingsNodeSimpleFallback(const std::string & key, const std::string & value);

    // where: the place of the value in its data document ("file, line 3"), or "" for none.
    void AddFallback(const std::string & key, const std::string & value, const std::string & where = std::string());
    bool GetFallbackString(const SettingsNode & node, const XmlPath & path, std::string & value) const override;
    bool GetFallbackWhere(const SettingsNode & node, const XmlPath & path, std::string & where) const override;

private:
    struct Entry {
        std::string value;
        std::string where;
    };

    const Entry * Find(const SettingsNode & node, const XmlPath & path) const;
    const Entry * Find(const std::string & key) const;

    std::map<std::string, Entry> m_Table;
};

} // namespace zyn
