#pragma once

namespace TarnelCore {

// Maps a pointer distance onto a value that moves freely inside a range and stiffly beyond
// it: inside, every unit of distance moves the value by the inner ratio; past either end,
// by the outer ratio. An outer ratio of 0 stops the value at the range.
class ElasticRange {
public:
    ElasticRange(float innerRatio, float outerRatio) : m_InnerRatio(innerRatio), m_OuterRatio(outerRatio) {}

    // The range is widened to take in base, so that a value already outside it moves freely
    // back toward it.
    float Apply(float distance, float base, float low, float high) const;

private:
    float m_InnerRatio;
    float m_OuterRatio;
};

} // namespace TarnelCore
