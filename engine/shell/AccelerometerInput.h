/*
 * Carries accelerometer readings to listeners: a producer calls FireAccelerate, which stores the
 * reading as the current one and signals every OnAccelerate sink. The update interval methods do
 * nothing here and report one second; a derived input can override them.
 */
#pragma once

#include "engine/runtime/EventSource.h"

namespace zyn {

// Two triples of acceleration; the producer decides what the second one means.
class AccelerationData {
public:
    AccelerationData(float x, float y, float z, float x2, float y2, float z2)
        : m_X(x), m_Y(y), m_Z(z), m_X2(x2), m_Y2(y2), m_Z2(z2) {}

    // With second set, returns the second triple's value; the default returns the first.
    float GetX(bool second = false) const { return second ? m_X2 : m_X; }
    float GetY(bool second = false) const { return second ? m_Y2 : m_Y; }
    float GetZ(bool second = false) const { return second ? m_Z2 : m_Z; }

private:
    float m_X, m_Y, m_Z, m_X2, m_Y2, m_Z2;
};

class AccelerometerInput;

class AccelerometerInputEventSink {
public:
    virtual ~AccelerometerInputEventSink() = default;
    // Empty by default, so a sink overrides only what it needs.
    virtual void OnAccelerate(AccelerometerInput &, const AccelerationData &) {}
};

// The device's acceleration. Nothing produces it on a desktop; platforms with a sensor
// feed FireAccelerate.
class AccelerometerInput {
public:
    AccelerometerInput() = default;
    virtual ~AccelerometerInput() = default;
    AccelerometerInput(const AccelerometerInput &) = delete;
    AccelerometerInput & operator=(const AccelerometerInput &) = delete;

    // The base ignores the interval; GetUpdateInterval stays at 1.0 unless overridden.
    virtual void SetUpdateInterval(double /*seconds*/) {}
    virtual double GetUpdateInterval() const { return 1.0; }

    const EventSourceT<AccelerometerInputEventSink> & GetEventSource() const { return m_Events; }
    const AccelerationData & GetCurrentAcceleration() const { return m_Data; }

    void FireAccelerate(const AccelerationData & data)
    {
        // Stored before signalling, so a listener calling GetCurrentAcceleration sees the reading
        // it is being told about.
        m_Data = data;
        m_Events.Signal(&AccelerometerInputEventSink::OnAccelerate, *this, data);
    }

private:
    EventSourceT<AccelerometerInputEventSink> m_Events;
    // Until the first FireAccelerate, both triples read (0, 0, 1).
    AccelerationData m_Data {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace zyn
