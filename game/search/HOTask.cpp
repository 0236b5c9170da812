/*
 * Turns a task node's "TaskType" word into a ready task object. Create matches the word to an
 * index, CreateByType builds the subclass for that index, and the new task loads itself from the
 * task and text nodes before it is handed out.
 */
#include "game/search/HOTask.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/XmlNode.h"
#include "game/search/PictureListHOTask.h"
#include "game/search/WordListHOTask.h"
#include "game/search/WordTaskHOTask.h"

namespace TarnelCore {

void HOTask::Create(zyn::RefCounterPtr<HOTask> & task, const zyn::XmlNode & taskNode, const zyn::XmlNode & textNode)
{
    const std::string word = taskNode.GetExistingString("TaskType");
    // The order matches e_TaskType (0 WordList, 1 WordTask, 2 PictureList), so the found index can
    // be passed straight to CreateByType.
    static const char * const s_Words[] = {"wordlist", "wordtask", "picturelist"};
    int type = -1;
    for (int i = 0; i < 3; ++i) {
        if (word == s_Words[i]) {
            type = i;
        }
    }
    if (type < 0) {
        zyn::ExceptionStream() << "Invalid HOTask type: " << taskNode.GetPath() << "/TaskType is '" << word
                               << "', not one of wordlist, wordtask, picturelist." << zyn::ExceptionStreamEnd;
    }
    // The task is built and loaded in a local pointer and stored in task only afterwards, so a
    // Load that throws leaves the caller's pointer unchanged.
    zyn::RefCounterPtr<HOTask> created;
    CreateByType(type, created);
    created->Load(taskNode, textNode);
    task = created;
}

void HOTask::CreateByType(int type, zyn::RefCounterPtr<HOTask> & task)
{
    switch (type) {
    case WordList:
        task = new WordListHOTask;
        break;
    case WordTask:
        task = new WordTaskHOTask;
        break;
    case PictureList:
        task = new PictureListHOTask;
        break;
    default:
        break;
    }
}

} // namespace TarnelCore
