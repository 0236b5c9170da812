/*
 * Chooses what the story character says about player actions in a location. It hears click and
 * combine results through the game state's location relay. It then picks an object's action remark
 * or, for a wrong combination that no object answers, a random common remark from the text
 * document. The chosen line goes to the remark channel as a non-blocking, unlocked remark of
 * priority 0. The common remarks document is asked for anew on every request.
 */
#include "game/ui/RemarkOracle.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/Random.h"
#include "game/flow/GameState.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocPassage.h"
#include "game/locations/Location.h"
#include "game/locations/LocationEventRecords.h"
#include "game/ui/Remark.h"
#include "game/ui/RemarkWaitedOp.h"

#include <algorithm>
#include <vector>

namespace TarnelCore {
namespace {

const char * const c_WrongCombination = "WrongInventoryCombination";

void LogNoCommonRemarks(const std::string & why)
{
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Error, std::string("Common remarks of \"") +
                                                           RemarkOracle::c_CommonRemarksDocument +
                                                           "\" are not available: " + why);
}

// The root element of the common remarks' document, null when it cannot be had.
zyn::RefCounterPtr<zyn::XmlNode> LoadCommonRemarks()
{
    // A missing document returns false and a broken one throws. Both are logged and leave the root
    // null, which the caller treats as no remarks.
    zyn::RefCounterPtr<zyn::XmlNode> root;
    try {
        if (!zyn::CheckedXmlLoader::LoadEx(RemarkOracle::c_CommonRemarksDocument, root, true,
                                           zyn::EngineDataSchemas::Texts(), zyn::EngineDataSchemas::TextNames())) {
            LogNoCommonRemarks("the document is missing.");
        }
    } catch (const zyn::Exception & error) {
        LogNoCommonRemarks(error.GetErrorMessage());
    }
    return root;
}

// The names of the element children of every element at the path below the node, in document
// order and each once: a group given again in the document adds its names, and a name given
// again is the same remark, whose text is the later one.
void CollectChildNames(const zyn::XmlNode & node, const zyn::XmlPath & path, std::vector<std::string> & names)
{
    // Each step takes the path's first element and recurses into the matching children with the
    // rest of the path. Once the path is used up, the children's own names are gathered. For
    // "Remarks/common/X" the walk goes through Remarks, then common, then X, and collects X's
    // children.
    const std::string first = path.RootElement();
    for (zyn::RefCounterPtr<zyn::XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        const std::string name = child->GetName();
        if (!first.empty()) {
            if (name == first) {
                CollectChildNames(*child, path.SubPath(1), names);
            }
        } else if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
}

} // namespace

// Registers with the location relay so that click and combine results arrive here; the destructor
// removes the same sink from the held game state's relay.
RemarkOracle::RemarkOracle(GameState & gameState, Remark & remark) : m_pGameState(&gameState), m_pRemark(&remark)
{
    gameState.GetLocationRelay().AddSink(*this);
}

RemarkOracle::~RemarkOracle()
{
    m_pGameState->GetLocationRelay().RemoveSink(*this);
}

void RemarkOracle::ShowCommonRemark(const std::string & kind)
{
    const zyn::RefCounterPtr<zyn::XmlNode> root = LoadCommonRemarks();
    if (!root) {
        return;
    }
    std::vector<std::string> names;
    CollectChildNames(*root, zyn::XmlPath("Remarks/common/" + kind), names);
    if (names.empty()) {
        return;
    }
    // Picks by remainder: with three names and a random value of 7, the index is 7 % 3 = 1, so the
    // remark id becomes "common/" + kind + "/" + the second name.
    Speak("common/" + kind + "/" + names[static_cast<unsigned>(zyn::Random::Next()) % names.size()]);
}

void RemarkOracle::OnObjectClickedPost(Location & location, ObjectClickInfo * info)
{
    // A click that another handler took, or one without an object list, draws no comment.
    if (!info || info->handled || !info->objects) {
        return;
    }
    for (const zyn::RefCounterPtr<LocObject> & object : *info->objects) {
        const std::string remarkLine = ClickRemark(location, *object);
        if (!remarkLine.empty()) {
            Speak(remarkLine);
            return;
        }
    }
}

void RemarkOracle::OnObjectCombineResult(Location &, ObjectCombineInfo * info)
{
    // Only a combination judged wrong is commented on. Each hit object is asked for a remark keyed
    // by the dragged object's name, and the first non-empty one wins.
    if (!info || info->result != CombineWrong) {
        return;
    }
    for (const zyn::RefCounterPtr<LocObject> & object : info->hitObjects) {
        const std::string remarkLine = PickActionRemark(info->draggedName, object->GetActionRemarks());
        if (!remarkLine.empty()) {
            Speak(remarkLine);
            return;
        }
    }
    ShowCommonRemark(c_WrongCombination);
}

std::string RemarkOracle::ClickRemark(const Location & location, const LocObject & object)
{
    // A non-passage, or an object whose type says passage but is no LocPassage, answers with its
    // click remark, which is the action remark for an empty name.
    const auto * passage = dynamic_cast<const LocPassage *>(&object);
    if (object.GetObjectType() != LocObjectPassage || !passage) {
        return PickActionRemark(std::string(), object.GetActionRemarks());
    }
    const LocationGameState & state = location.GetGameState();
    // While exits are blocked, every passage except the one to the allowed exit answers with the
    // block's argument as its remark line.
    if (state.IsExitBlocked() && passage->GetGotoLocation() != state.GetAllowedExit()) {
        return state.GetExitBlockArgument();
    }
    // A closed passage whose exit is allowed has its own reason to stay shut.
    if (!passage->CanEnter() && passage->IsExitAllowed()) {
        return PickActionRemark(std::string(), object.GetActionRemarks());
    }
    // A passage that can be entered, or one whose exit is not allowed, says nothing.
    return std::string();
}

void RemarkOracle::Speak(const std::string & remarkLine)
{
    // Nobody waits for the oracle's remarks.
    zyn::RefCounterPtr<RemarkWaitedOp> waitedOp;
    ShowRemark(*m_pRemark, remarkLine, waitedOp, false, false, 0);
}

} // namespace TarnelCore
