#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {

class AnimateTraveling;
class Graphic;

enum class e_TravelMode : int {
    Once = 0,
    Cycle = 1,
    TwoWay = 2,
    TwoWayCycle = 3,
};

// "cycle", "twoway", "twowaycycle"; anything else travels once.
e_TravelMode StringToTravelMode(const std::string & text);

// May correct the travel's current target as it goes.
class TravelingPathCensor {
public:
    virtual ~TravelingPathCensor() = default;
    // Answers true when it replaced the target.
    virtual bool AdjustTarget(AnimateTraveling & traveling, int stepIndex, int direction, PointT<float> & target) = 0;
};

// Moves a graphic along a path of relative steps at a constant speed: once, in a cycle
// back to the start, there and back, or there and back for ever.
class AnimateTraveling : public virtual RefCounter {
public:
    AnimateTraveling(e_TravelMode mode, const PointT<float> & start, float speed, const std::vector<PointT<float>> & path);

    void SetStartPosition(const PointT<float> & start) { m_Start = start; }
    const PointT<float> & GetStartPosition() const { return m_Start; }
    void SetSpeed(float speed) { m_Speed = speed; }
    float GetSpeed() const { return m_Speed; }
    const std::vector<PointT<float>> & GetPath() const { return m_Path; }

    // Moves position term 0 of the graphic; false once the travel has finished. One call
    // may pass several waypoints.
    bool Animate(Graphic & graphic, float dt, TravelingPathCensor * censor);
    bool IsPathOver() const { return m_Step >= static_cast<int>(m_Path.size()); }
    void GoToStart();
    void GoOpposite();

private:
    // The end of the path was left; answers whether travelling goes on.
    bool Restart();

    e_TravelMode m_Mode;
    PointT<float> m_Start;
    std::vector<PointT<float>> m_Path;
    float m_Speed;
    int m_Direction = 1;
    int m_Step = -1;
    PointT<float> m_Target;
    PointT<float> m_Velocity;
    PointT<float> m_LastPosition;
    float m_VelocitySpeed = 0.0f;
    bool m_Finished = false;
    bool m_TurnedBack = false;
};

} // namespace zyn
