#pragma once

#include "game/search/HOCollector.h"
#include "game/search/HOTask.h"

namespace zyn::test {

// A collector of an empty word list whose events the test sends: a find, the task's end.
class ScriptedCollector : public TarnelCore::HOCollector {
public:
    ScriptedCollector(TarnelCore::Location & location, TarnelCore::GameState & state)
        : HOCollector(location, state, *new EmptyTask)
    {
    }

    int GetItemCount() const override { return 0; }
    bool IsItemDone(int) const override { return true; }

    void Find() { Signal(&TarnelCore::HOCollectorEventSink::OnSearchObjectCollected, *this, 0); }
    void Finish() { Signal(&TarnelCore::HOCollectorEventSink::OnTaskFinished, *this); }

private:
    class EmptyTask : public TarnelCore::HOTask {
    public:
        int GetTaskType() const override { return WordList; }
        void Save(XmlNode &, XmlNode &) const override {}
        void Load(const XmlNode &, const XmlNode &) override {}
    };
};

} // namespace zyn::test
