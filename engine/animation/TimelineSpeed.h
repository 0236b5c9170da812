#pragma once

#include "engine/animation/TimelineObject.h"

namespace zyn {

// The timeline's frame time, which speed key frames drive.
class TimelineSpeed : public TimelineObject {
public:
    // The smallest frame time SetSpeed and the speed key frames store.
    static constexpr float c_MinSpeed = 0.001f;

    // Stored unchanged.
    explicit TimelineSpeed(float speed = 1.0f) : m_Speed(speed) {}

    std::string GetPersistId() const override { return "TimelineSpeed"; }
    void GetSupportedKeyFrameTypes(std::vector<e_KeyFrameType> & out) const override;

    // Seconds per timeline frame, raised to c_MinSpeed.
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }

private:
    float m_Speed;
};

// speed when it is above TimelineSpeed::c_MinSpeed, else c_MinSpeed: no frame lasts 0 s or less.
float FloorFrameTime(float speed);

} // namespace zyn
