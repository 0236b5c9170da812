#pragma once

#include "engine/animation/TimelineEditorView.h"
#include "engine/animation/TimelineSpriteCapableGraphic.h"

namespace zyn {

class TObject;

// Lets a timeline move, turn, scale and fade the graphic of a screen object; an editor drags
// it in the view of the object's screen.
class TimelineSpriteTObject : public TimelineEditorView, public TimelineSpriteCapableGraphic {
public:
    explicit TimelineSpriteTObject(TObject & object);
    ~TimelineSpriteTObject() override;

    CoordConv GetCoordConv() const override;
    TObject & GetObject() const { return *m_pObject; }

private:
    // The object's graphic when it is capable; a plain graphic is wrapped, and an object
    // without a graphic gets one that covers nothing.
    static RefCounterPtr<CapableGraphic> CastCapableGraphic(TObject & object);

    RefCounterPtr<TObject> m_pObject;
};

} // namespace zyn
