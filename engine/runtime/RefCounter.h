#pragma once

#include <functional>

namespace zyn {

// Intrusive, non-atomic reference count. The object deletes itself when the last
// reference goes; while its destructor runs, the count operations are inert so that a
// reference taken or dropped from inside the destructor cannot delete it a second time.
class VirtualRefCounter {
public:
    VirtualRefCounter() = default;
    // A copy is a new object with a count of its own.
    VirtualRefCounter(const VirtualRefCounter &) {}
    VirtualRefCounter & operator=(const VirtualRefCounter &) { return *this; }
    virtual ~VirtualRefCounter() = default;

    virtual int AddRef() const;
    virtual int Release() const;

private:
    mutable bool m_Destroyed = false;
    mutable int m_Count = 0;
};

// Every counted class derives from RefCounter, often along several paths; the virtual
// base gives each object exactly one count.
class RefCounter : public virtual VirtualRefCounter {
};

// Holds one reference to a RefCounter-derived object.
template <class T>
class RefCounterPtr {
public:
    RefCounterPtr() = default;
    RefCounterPtr(T * object) : m_pObject(object) { Acquire(m_pObject); }
    RefCounterPtr(const RefCounterPtr & other) : m_pObject(other.m_pObject) { Acquire(m_pObject); }
    template <class U>
    RefCounterPtr(const RefCounterPtr<U> & other) : m_pObject(other.Get()) { Acquire(m_pObject); }
    ~RefCounterPtr() { Drop(m_pObject); }

    RefCounterPtr & operator=(T * object)
    {
        if (object == m_pObject) {
            return *this;
        }
        // Take the new reference first: the new object may be kept alive only by the old one.
        Acquire(object);
        T * old = m_pObject;
        m_pObject = object;
        Drop(old);
        return *this;
    }
    RefCounterPtr & operator=(const RefCounterPtr & other) { return *this = other.m_pObject; }

    void Reset() { *this = nullptr; }

    T * Get() const { return m_pObject; }
    T * operator->() const { return m_pObject; }
    T & operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }
    bool IsNull() const { return m_pObject == nullptr; }

private:
    static void Acquire(T * object)
    {
        if (object) {
            object->AddRef();
        }
    }
    static void Drop(T * object)
    {
        if (object) {
            object->Release();
        }
    }

    T * m_pObject = nullptr;
};

template <class T, class U>
bool operator==(const RefCounterPtr<T> & a, const RefCounterPtr<U> & b) { return a.Get() == b.Get(); }
template <class T, class U>
bool operator!=(const RefCounterPtr<T> & a, const RefCounterPtr<U> & b) { return a.Get() != b.Get(); }
// By the objects' addresses, so that references can key ordered maps.
template <class T>
bool operator<(const RefCounterPtr<T> & a, const RefCounterPtr<T> & b) { return std::less<T *>()(a.Get(), b.Get()); }

} // namespace zyn
