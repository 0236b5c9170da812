/*
 * Counts references and deletes the object at zero; after that, m_Destroyed makes AddRef and
 * Release return 0 without touching it.
 */
#include "engine/runtime/RefCounter.h"

namespace zyn {

int VirtualRefCounter::AddRef() const
{
    if (m_Destroyed) {
        return 0;
    }
    return ++m_Count;
}

int VirtualRefCounter::Release() const
{
    if (m_Destroyed) {
        return 0;
    }
    if (--m_Count > 0) {
        return m_Count;
    }
    m_Destroyed = true;
    delete this;
    return 0;
}

} // namespace zyn
