#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zyn::test {

// A timeline element of one second (two frames of 0.5 s) that slides its graphic from
// (0, 0) to (100, 0) and fades it from 1 to 0 over the first frame, then holds; extra is added inside
// the element (more tracks, "Loop").
std::string SlideFadeTimeline(const std::string & extra = "");
// An effect track whose one key frame, at frame, carries the effects: pairs of type ("cadi"
// or "particle") and text.
std::string EffectTrack(float frame, const std::vector<std::pair<std::string, std::string>> & effects);
// An "Animation" element with the given keys ("<StartCondition>…").
std::string AnimationElement(const std::string & name, const std::string & object, const std::string & keys);

} // namespace zyn::test
