#pragma once

#include "engine/animation/KeyFrame.h"
#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {

class TimelineMovableObject;

// A thing a timeline drives: key frames of the kinds it supports apply to it. Derived
// classes of game code and of the screen animations rely on these virtual operations.
class TimelineObject : public virtual RefCounter {
public:
    // The object's identity in timeline XML.
    virtual std::string GetPersistId() const = 0;
    // Appends the key-frame kinds this object can be animated with.
    virtual void GetSupportedKeyFrameTypes(std::vector<e_KeyFrameType> & out) const = 0;
    // The editor's dragging interface, when the object has one.
    virtual TimelineMovableObject * QueryMovable() { return nullptr; }
    // Called once after every application of key frames to the object.
    virtual void OnAnimationFrame() {}

    void SetEditorMode(bool editorMode) { m_EditorMode = editorMode; }
    bool IsEditorMode() const { return m_EditorMode; }

    // True when kind is among GetSupportedKeyFrameTypes.
    bool SupportsKeyFrameType(e_KeyFrameType kind) const;

private:
    bool m_EditorMode = false;
};

} // namespace zyn
