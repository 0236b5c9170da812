#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectOperation.h"
#include "game/locations/LocationEventSink.h"

#include <string>

namespace TarnelCore {

// The visitors through which the rest of the game finds objects. Each keeps a reference to
// what it collects, in the order of the walk.

// A visitor that collects every object that Matches answers true for.
class LocCollectObjectsOperation : public LocObjectOperation {
public:
    void Visit(LocObject & object) override;

    const LocObjectList & GetObjects() const { return m_Objects; }

protected:
    virtual bool Matches(const LocObject & object) const = 0;

private:
    LocObjectList m_Objects;
};

class LocFindObjectsByTypeOperation : public LocCollectObjectsOperation {
public:
    explicit LocFindObjectsByTypeOperation(int type) : m_Type(type) {}

protected:
    bool Matches(const LocObject & object) const override;

private:
    int m_Type;
};

class LocFindObjectsByTextIdOperation : public LocCollectObjectsOperation {
public:
    explicit LocFindObjectsByTextIdOperation(const std::string & textId) : m_TextId(textId) {}

protected:
    bool Matches(const LocObject & object) const override;

private:
    std::string m_TextId;
};

// Search and inventory objects only: mode 0 compares the text id, mode 1 the ExtractId;
// any other mode finds nothing.
class LocFindObjectsBySearchIdOperation : public LocCollectObjectsOperation {
public:
    LocFindObjectsBySearchIdOperation(int mode, const std::string & textId, int extractId)
        : m_Mode(mode), m_TextId(textId), m_ExtractId(extractId)
    {
    }

protected:
    bool Matches(const LocObject & object) const override;

private:
    int m_Mode;
    std::string m_TextId;
    int m_ExtractId;
};

class LocFindObjectsForScriptOperation : public LocCollectObjectsOperation {
public:
    explicit LocFindObjectsForScriptOperation(const std::string & reference) : m_Reference(reference) {}

protected:
    bool Matches(const LocObject & object) const override;

private:
    std::string m_Reference;
};

// The search and inventory objects that take part in the running search (active), found or
// not: the collectors drop the found ones themselves.
class LocFindActiveSearchObjectsOperation : public LocCollectObjectsOperation {
protected:
    bool Matches(const LocObject & object) const override;
};

// Keeps the last object of the walk that has the ExtractId.
class LocFindObjectByExtractIdOperation : public LocObjectOperation {
public:
    explicit LocFindObjectByExtractIdOperation(int extractId) : m_ExtractId(extractId) {}

    void Visit(LocObject & object) override;

    const zyn::RefCounterPtr<LocObject> & GetObject() const { return m_pObject; }

private:
    int m_ExtractId;
    zyn::RefCounterPtr<LocObject> m_pObject;
};

} // namespace TarnelCore
