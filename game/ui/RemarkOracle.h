#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/locations/LocationEventSink.h"

#include <string>

namespace TarnelCore {

class GameState;
class Remark;

// Lets the story character comment on what the player does in the current location, with
// no script asking: a click that nothing handled makes the first clicked object with a
// click remark speak (a passage that cannot be taken speaks for itself or for the exit
// block), and a drop that nobody accepted makes the first object under it with a remark for
// the dropped object speak, or else a random common "WrongInventoryCombination" remark. Its
// remarks never block, never lock and yield to every other.
class RemarkOracle : public virtual zyn::RefCounter, public LocationEventSink {
public:
    static constexpr const char * c_CommonRemarksDocument = "xml/text_project";

    // Listens to the game state's location relay until destroyed.
    RemarkOracle(GameState & gameState, Remark & remark);
    ~RemarkOracle() override;
    RemarkOracle(const RemarkOracle &) = delete;
    RemarkOracle & operator=(const RemarkOracle &) = delete;

    // A random child of "Remarks/common/" + kind in "xml/text_project". A missing or broken
    // document is logged and nothing is said: the game goes on without the comment.
    void ShowCommonRemark(const std::string & kind);

    void OnObjectClickedPost(Location & location, ObjectClickInfo * info) override;
    void OnObjectCombineResult(Location & location, ObjectCombineInfo * info) override;

private:
    // The remark line that a clicked object answers with, or "".
    static std::string ClickRemark(const Location & location, const LocObject & object);
    void Speak(const std::string & remarkLine);

    zyn::RefCounterPtr<GameState> m_pGameState;
    zyn::RefCounterPtr<Remark> m_pRemark;
};

} // namespace TarnelCore
