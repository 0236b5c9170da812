#pragma once

#include "engine/sound/CadiSound.h"

#include <string>
#include <vector>

namespace zyn {

// A test that picks cues out of a list.
class CadiSoundPredicate {
public:
    virtual ~CadiSoundPredicate() = default;
    virtual bool Matches(const CadiSound & cue) const = 0;
};

class CadiSoundPredicateForEvent : public CadiSoundPredicate {
public:
    explicit CadiSoundPredicateForEvent(const std::string & event) : m_Event(event) {}
    bool Matches(const CadiSound & cue) const override { return cue.GetEvent() == m_Event; }

private:
    std::string m_Event;
};

class CadiSoundPredicateWithTag : public CadiSoundPredicate {
public:
    explicit CadiSoundPredicateWithTag(const std::string & tag) : m_Tag(tag) {}
    bool Matches(const CadiSound & cue) const override { return cue.GetTag() == m_Tag; }

private:
    std::string m_Tag;
};

class CadiSoundPredicateWithType : public CadiSoundPredicate {
public:
    explicit CadiSoundPredicateWithType(e_SoundType type) : m_Type(type) {}
    bool Matches(const CadiSound & cue) const override { return cue.GetType() == m_Type; }

private:
    e_SoundType m_Type;
};

// With notFinishing true, the cues that neither fade out nor are finished; with false, the
// others.
class CadiSoundPredicateFinishing : public CadiSoundPredicate {
public:
    explicit CadiSoundPredicateFinishing(bool notFinishing) : m_Not(notFinishing) {}
    bool Matches(const CadiSound & cue) const override { return cue.IsFinishing() != m_Not; }

private:
    bool m_Not;
};

// Appends to out every cue of in that matches, in order.
void FilterCadiSounds(const CadiSoundPredicate & predicate, const std::vector<RefCounterPtr<CadiSound>> & in,
                      std::vector<RefCounterPtr<CadiSound>> & out);

} // namespace zyn
