/*
 * Walks in once and asks the predicate about each cue; out is only appended to, never cleared, so
 * entries it already held stay.
 */
#include "engine/sound/CadiSoundPredicate.h"

namespace zyn {

void FilterCadiSounds(const CadiSoundPredicate & predicate, const std::vector<RefCounterPtr<CadiSound>> & in,
                      std::vector<RefCounterPtr<CadiSound>> & out)
{
    for (const RefCounterPtr<CadiSound> & cue : in) {
        if (predicate.Matches(*cue)) {
            out.push_back(cue);
        }
    }
}

} // namespace zyn
