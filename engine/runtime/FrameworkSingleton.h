#pragma once

#include "engine/runtime/Mutex.h"

namespace zyn {

// Base of every engine service that exists once per process. Created on first use by its
// class's Instance() and destroyed, newest first, by FrameworkSingletonFactory::DeleteAllObjects.
class FrameworkSingleton {
public:
    virtual ~FrameworkSingleton() = default;

protected:
    FrameworkSingleton() = default;
    FrameworkSingleton(const FrameworkSingleton &) = delete;
    FrameworkSingleton & operator=(const FrameworkSingleton &) = delete;
};

// The holder of one singleton: a function-local static inside its class's Instance().
// Holders form one list, newest at the head, so that all singletons can be destroyed in the
// reverse order of their creation.
class FrameworkSingletonFactory {
public:
    FrameworkSingletonFactory();
    ~FrameworkSingletonFactory();
    FrameworkSingletonFactory(const FrameworkSingletonFactory &) = delete;
    FrameworkSingletonFactory & operator=(const FrameworkSingletonFactory &) = delete;

    // Returns the held object, creating an Object first when there is none. Object must
    // derive from Interface and from FrameworkSingleton.
    template <class Object, class Interface = Object>
    Interface & Obtain()
    {
        MutexLock lock(GetMutex());
        if (!m_pObject) {
            Object * object = new Object();
            m_Interface = static_cast<Interface *>(object);
            m_pObject = object;
            // Linked only now: a singleton that the constructor created is older and is
            // therefore destroyed after this one.
            AddToList();
        }
        return *static_cast<Interface *>(m_Interface);
    }

    static void DeleteAllObjects();
    static bool IsDeletingAllObjects();

    // The framework lock. A function-local static, so it exists before any static
    // initialiser of another file can call an Instance().
    static Mutex & GetMutex();

private:
    void AddToList();
    void RemoveFromList();
    void DeleteObject();

    FrameworkSingleton * m_pObject = nullptr;
    void * m_Interface = nullptr;
    FrameworkSingletonFactory * m_pPrevious = nullptr;
    FrameworkSingletonFactory * m_pNext = nullptr;

    static FrameworkSingletonFactory * s_pFactoryList;
    static bool s_InDeletingAllObjects;
};

} // namespace zyn
