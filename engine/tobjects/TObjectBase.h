#pragma once

#include "engine/resources/SettingsNode.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class Screen;

// The root of every user-interface object that a screen builds from its description: it
// knows its screen and holds its own settings node for its whole life.
class TObjectBase : public virtual RefCounter {
public:
    TObjectBase(Screen & screen, SettingsNode & node);
    ~TObjectBase() override;
    TObjectBase(const TObjectBase &) = delete;
    TObjectBase & operator=(const TObjectBase &) = delete;

    // The last element of the node's path: an object described at TObjects/TButton/OK is OK.
    virtual std::string GetObjectName() const;

    SettingsNode & GetObjectNode() const { return *m_pNode; }
    Screen & GetScreen() const { return m_Screen; }
    // Whether the object's path ends with the whole path elements of name ("OK", "TButton/OK").
    bool IsNamed(const std::string & name) const;

    // Gives a described object's node its defaults: the element named like its type inside
    // the same type element, then the framework's element of that name.
    static void MakeObjectNode(SettingsNode & node);

    // The name of the factory that made the object; empty for objects made otherwise.
    const std::string & GetTypeName() const { return m_TypeName; }

protected:
    void SetTypeName(const std::string & typeName) { m_TypeName = typeName; }

private:
    friend class TObjectList;

    Screen & m_Screen;
    RefCounterPtr<SettingsNode> m_pNode;
    std::string m_TypeName;
};

} // namespace zyn
