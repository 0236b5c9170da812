#pragma once

#include "engine/screens/Screen.h"
#include "engine/screens/ScreenPtrEventSink.h"

#include <typeinfo>

namespace zyn {

namespace impl {

// Writes the error line of a replacement that a holder of holderType cannot take.
void ReportScreenReplacementMismatch(const std::type_info & holderType, const Screen & replacement);

} // namespace impl

// The counted pointer through which screens are held. Every holder registers with the screen
// it holds and follows it when the screen is recreated, so that all holders of a screen hold
// its replacement afterwards.
template <class T>
class ScreenRefCounterPtr : public impl::ScreenPtrEventSink {
public:
    ScreenRefCounterPtr() = default;
    ScreenRefCounterPtr(T * screen) { Assign(screen); }
    ScreenRefCounterPtr(const ScreenRefCounterPtr & other) : ScreenRefCounterPtr(other.Get()) {}
    template <class U>
    ScreenRefCounterPtr(const ScreenRefCounterPtr<U> & other) : ScreenRefCounterPtr(other.Get())
    {
    }
    ~ScreenRefCounterPtr() override { Assign(nullptr); }

    ScreenRefCounterPtr & operator=(const ScreenRefCounterPtr & other)
    {
        Assign(other.Get());
        return *this;
    }
    ScreenRefCounterPtr & operator=(T * screen)
    {
        Assign(screen);
        return *this;
    }

    T * Get() const { return m_pScreen; }
    T * operator->() const { return m_pScreen; }
    T & operator*() const { return *m_pScreen; }
    explicit operator bool() const { return m_pScreen != nullptr; }
    bool IsNull() const { return m_pScreen == nullptr; }

    // A replacement of another class would break every use of T through this holder: the
    // holder keeps the old screen then and reports it.
    void OnScreenReplaced(Screen &, Screen * replacement) override
    {
        if (!replacement) {
            return;
        }
        T * typed = dynamic_cast<T *>(replacement);
        if (!typed) {
            impl::ReportScreenReplacementMismatch(typeid(T), *replacement);
            return;
        }
        Assign(typed);
    }

private:
    void Assign(T * screen)
    {
        if (m_pScreen) {
            m_pScreen->RemovePointerSink(*this);
        }
        if (screen != m_pScreen) {
            // The new screen may be kept alive only by the old one.
            if (screen) {
                screen->AddRef();
            }
            T * old = m_pScreen;
            m_pScreen = screen;
            if (old) {
                old->Release();
            }
        }
        if (m_pScreen) {
            m_pScreen->AddPointerSink(*this);
        }
    }

    T * m_pScreen = nullptr;
};

template <class T, class U>
bool operator==(const ScreenRefCounterPtr<T> & a, const ScreenRefCounterPtr<U> & b) { return a.Get() == b.Get(); }
template <class T, class U>
bool operator!=(const ScreenRefCounterPtr<T> & a, const ScreenRefCounterPtr<U> & b) { return a.Get() != b.Get(); }

} // namespace zyn
