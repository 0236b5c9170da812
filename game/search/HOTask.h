#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

// What the player has to find in a location during one level: a word list, a picture list
// or a word task. A task is read once and then only read.
class HOTask : public zyn::RefCounter {
public:
    enum e_TaskType : int {
        WordList = 0,
        WordTask = 1,
        PictureList = 2,
    };

    // The task of the "TaskType" word ("wordlist", "wordtask" or "picturelist", letter case
    // counting), loaded from both nodes. A missing word throws the XML node error, another
    // word "Invalid HOTask type: " + word + "."; task is left alone then.
    static void Create(zyn::RefCounterPtr<HOTask> & task, const zyn::XmlNode & taskNode, const zyn::XmlNode & textNode);
    // Leaves task alone for a number that is no task type.
    static void CreateByType(int type, zyn::RefCounterPtr<HOTask> & task);

    virtual int GetTaskType() const = 0;
    virtual void Save(zyn::XmlNode & taskNode, zyn::XmlNode & textNode) const = 0;
    virtual void Load(const zyn::XmlNode & taskNode, const zyn::XmlNode & textNode) = 0;
};

} // namespace TarnelCore
