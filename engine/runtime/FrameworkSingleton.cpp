#include "engine/runtime/FrameworkSingleton.h"

namespace zyn {

FrameworkSingletonFactory * FrameworkSingletonFactory::s_pFactoryList = nullptr;
bool FrameworkSingletonFactory::s_InDeletingAllObjects = false;

FrameworkSingletonFactory::FrameworkSingletonFactory()
{
    // Constructing the lock here makes it outlive every holder at process exit.
    GetMutex();
}

FrameworkSingletonFactory::~FrameworkSingletonFactory()
{
    MutexLock lock(GetMutex());
    RemoveFromList();
    DeleteObject();
}

Mutex & FrameworkSingletonFactory::GetMutex()
{
    static Mutex s_Mutex;
    return s_Mutex;
}

void FrameworkSingletonFactory::AddToList()
{
    // A holder emptied by DeleteAllObjects is still linked; move it to the head.
    RemoveFromList();
    m_pNext = s_pFactoryList;
    if (s_pFactoryList) {
        s_pFactoryList->m_pPrevious = this;
    }
    s_pFactoryList = this;
}

void FrameworkSingletonFactory::RemoveFromList()
{
    if (s_pFactoryList == this) {
        s_pFactoryList = m_pNext;
    }
    if (m_pPrevious) {
        m_pPrevious->m_pNext = m_pNext;
    }
    if (m_pNext) {
        m_pNext->m_pPrevious = m_pPrevious;
    }
    m_pPrevious = nullptr;
    m_pNext = nullptr;
}

void FrameworkSingletonFactory::DeleteObject()
{
    FrameworkSingleton * object = m_pObject;
    if (!object) {
        return;
    }
    m_pObject = nullptr;
    m_Interface = nullptr;
    delete object;
}

void FrameworkSingletonFactory::DeleteAllObjects()
{
    MutexLock lock(GetMutex());
    s_InDeletingAllObjects = true;
    FrameworkSingletonFactory * factory = s_pFactoryList;
    while (factory) {
        // Read on before deleting: a destructor may relink this holder at the head.
        FrameworkSingletonFactory * older = factory->m_pNext;
        factory->DeleteObject();
        factory = older;
    }
    s_InDeletingAllObjects = false;
}

bool FrameworkSingletonFactory::IsDeletingAllObjects()
{
    return s_InDeletingAllObjects;
}

} // namespace zyn
