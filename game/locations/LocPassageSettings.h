#pragma once

#include "engine/runtime/Point.h"
#include "game/locations/LocObjectSettings.h"

#include <string>

namespace TarnelCore {

// The settings of a passage: the location it leads to, its cursor, the swipe that selects
// it, whether it starts open, and the sound events of a closed passage and of entering it.
// "GotoLocation" and "CursorName" are always written; "SwipeDirection" only when it is not
// the direction that the cursor's name gives.
class LocPassageSettings : public LocObjectSettings {
public:
    LocPassageSettings(LocObject & owner, int layerType) : LocObjectSettings(owner, layerType) {}

    // The direction that the words of a text give: y 1 for "up", "forward" or "north", then
    // -1 for "down", "back" or "south"; x -1 for "right" or "east", then 1 for "left" or
    // "west" or when nothing else was found. Letter case does not count.
    static zyn::PointT<int> SwipeDirectionFromText(const std::string & text);

    void Write(zyn::XmlNode & node) const override;
    // A "SwipeDirection" of 0, 0 (or none) takes the direction from "CursorName".
    void Read(const zyn::XmlNode & node) override;

    const std::string & GetGotoLocation() const { return m_GotoLocation; }
    void SetGotoLocation(const std::string & location) { m_GotoLocation = location; }
    bool IsInitiallyOpen() const { return m_InitiallyOpen; }
    void SetInitiallyOpen(bool open) { m_InitiallyOpen = open; }
    const std::string & GetClosedCadiSound() const { return m_ClosedCadiSound; }
    void SetClosedCadiSound(const std::string & event) { m_ClosedCadiSound = event; }
    const std::string & GetEnterCadiSound() const { return m_EnterCadiSound; }
    void SetEnterCadiSound(const std::string & event) { m_EnterCadiSound = event; }
    const zyn::PointT<int> & GetSwipeDirection() const { return m_SwipeDirection; }
    void SetSwipeDirection(const zyn::PointT<int> & direction) { m_SwipeDirection = direction; }
    const std::string & GetCursorName() const { return m_CursorName; }
    void SetCursorName(const std::string & cursor) { m_CursorName = cursor; }

private:
    std::string m_GotoLocation;
    bool m_InitiallyOpen = false;
    std::string m_ClosedCadiSound;
    std::string m_EnterCadiSound;
    zyn::PointT<int> m_SwipeDirection = SwipeDirectionFromText(std::string());
    std::string m_CursorName;
};

} // namespace TarnelCore
