#include "game/script/StoryScriptFunctions.h"

#include "engine/graphics/view/CoordParser.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/LuaError.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/ScriptArguments.h"
#include "engine/runtime/ScriptLogShare.h"
#include "engine/screens/ScreenManager.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectOperation.h"
#include "game/locations/Location.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptGlobals.h"
#include "game/script/ScriptObjectLookup.h"
#include "game/script/ScriptWait.h"
#include "game/script/TutorialWaitedOp.h"
#include "game/services/ActionRemarks.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/services/UIBinding.h"
#include "game/ui/Remark.h"
#include "game/ui/RemarkWaitedOp.h"
#include "game/ui/TutorialPopup.h"

#include <algorithm>
#include <utility>

namespace TarnelCore::ScriptFunctions {
namespace {

constexpr char c_BindingPrefix[] = "binding:";
constexpr std::size_t c_BindingPrefixSize = sizeof(c_BindingPrefix) - 1;
constexpr int c_ActionRemarkLocation = 4;

// Where the target lies seen from the popup, by compass word in any case; (0, 0) for others.
zyn::PointT<int> ArrowDirection(const std::string & text)
{
    const std::string word = zyn::CharConv::ToUpper(text);
    static const std::pair<const char *, zyn::PointT<int>> c_Words[] = {
        {"N", {0, -1}}, {"E", {1, 0}},   {"S", {0, 1}},  {"W", {-1, 0}},
        {"NW", {-1, -1}}, {"NE", {1, -1}}, {"SE", {1, 1}}, {"SW", {-1, 1}},
    };
    for (const auto & entry : c_Words) {
        if (word == entry.first) {
            return entry.second;
        }
    }
    return zyn::PointT<int>(0, 0);
}

// "x,y"; (0, 0) when empty.
zyn::PointT<float> CoordinatePair(const std::string & text)
{
    zyn::PointT<float> point(0.0f, 0.0f);
    if (!text.empty()) {
        zyn::impl::CoordParser::ParseXYString(text, nullptr, &point);
    }
    return point;
}

// The target up to its first ":" after the prefix it may have.
std::string TargetHead(const std::string & target, std::size_t start)
{
    const std::size_t colon = target.find(':', start);
    return target.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
}

// The point within the bound element that a "binding:NAME:x,y" target names, as shares of the
// element's width and height; its centre when the target names none.
zyn::PointT<float> BindingAnchor(const std::string & target)
{
    const std::size_t colon = target.find(':', c_BindingPrefixSize);
    if (colon == std::string::npos || colon + 1 == target.size()) {
        return zyn::PointT<float>(0.5f, 0.5f);
    }
    return CoordinatePair(target.substr(colon + 1));
}

void PlaceTutorial(const GameScriptHost & host, TutorialPopup & popup, const std::string & target,
                   const zyn::PointT<float> & offset)
{
    if (target.compare(0, c_BindingPrefixSize, c_BindingPrefix) != 0) {
        popup.PlaceAt(CoordinatePair(TargetHead(target, 0)), offset);
        return;
    }
    zyn::RefCounterPtr<UIBinding> binding;
    host.FindUIBinding(TargetHead(target, c_BindingPrefixSize), binding);
    popup.PlaceAt(binding.Get(), offset, BindingAnchor(target));
}

// The action remarks that the objects of a location keep together.
class ActionRemarkMeasure : public LocObjectOperation {
public:
    void Visit(LocObject & object) override
    {
        const ActionRemarkSize size = MeasureActionRemarks(object.GetActionRemarks());
        m_Size.lines += size.lines;
        m_Size.bytes += size.bytes;
    }
    const ActionRemarkSize & GetSize() const { return m_Size; }

private:
    ActionRemarkSize m_Size;
};

// A remark line that would take the object's location past its limits is refused with an
// error, which ends the script: the saved game stays within them.
void CheckActionRemarkRoom(LocObject & object, const std::string & action, const std::string & line)
{
    ActionRemarkMeasure measure;
    if (const Location * location = object.GetLocation()) {
        location->Accept(measure, false);
    } else {
        measure.Visit(object);
    }
    const ActionRemarkSize & size = measure.GetSize();
    if (size.lines + 1 > c_ActionRemarkLimit || size.bytes + action.size() + line.size() > c_ActionRemarkBytesLimit) {
        throw zyn::LuaError("the game keeps no more action remarks in a location than " +
                            std::to_string(c_ActionRemarkLimit) + " of them or " +
                            std::to_string(c_ActionRemarkBytesLimit) + " bytes");
    }
}

} // namespace

int Remark(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string remarkLine = arguments.CheckString(1);
    const bool blocking = arguments.Flag(2, false);
    const bool locked = arguments.Flag(3, false);
    GameScriptHost & host = GetGameRunner(state);
    TarnelCore::Remark * remark = host.GetRemark();
    if (!remark) {
        return 0;
    }
    zyn::RefCounterPtr<RemarkWaitedOp> op;
    ShowRemark(*remark, remarkLine, op, blocking, locked, 1);
    if (op) {
        host.AddWaitedOp(op.Get());
    }
    return 0;
}

int CloseRemark(lua_State * state, const zyn::ScriptArguments & /*arguments*/)
{
    if (TarnelCore::Remark * remark = GetGameRunner(state).GetRemark()) {
        remark->Close();
    }
    return 0;
}

int AddActionRemark(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string remarkLine = arguments.CheckString(2);
    const std::string action = arguments.OptionalString(3, std::string());
    const zyn::RefCounterPtr<LocObject> object = FindScriptObjectIn(state, arguments, c_ActionRemarkLocation);
    if (!object) {
        return 0;
    }
    const ActionRemarks & current = object->GetActionRemarks();
    const auto list = current.find(action);
    const bool listed =
        list != current.end() && std::find(list->second.begin(), list->second.end(), remarkLine) != list->second.end();
    if (listed) {
        return 0;
    }
    CheckActionRemarkRoom(*object, action, remarkLine);
    object->GetActionRemarks()[action].push_back(remarkLine);
    return 0;
}

int RemoveActionRemark(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string remarkLine = arguments.CheckString(2);
    const std::string action = arguments.OptionalString(3, std::string());
    const zyn::RefCounterPtr<LocObject> object = FindScriptObjectIn(state, arguments, c_ActionRemarkLocation);
    if (!object) {
        return 0;
    }
    ActionRemarks & remarks = object->GetActionRemarks();
    const auto list = remarks.find(action);
    if (list != remarks.end()) {
        list->second.erase(std::remove(list->second.begin(), list->second.end(), remarkLine), list->second.end());
    }
    return 0;
}

int Tutorial(lua_State * state, const zyn::ScriptArguments & arguments)
{
    if (!GameExtraSettingsObserver::Instance().IsTutorialEnabled()) {
        return 0;
    }
    const std::string id = arguments.CheckString(1);
    const std::string direction = arguments.CheckString(2);
    const std::string target = arguments.CheckString(3);
    const zyn::PointT<float> offset = CoordinatePair(arguments.OptionalString(4, std::string()));
    const bool modal = arguments.Flag(5, true);
    GameScriptHost & host = GetGameRunner(state);
    const TutorialPopup * templatePopup = host.GetTutorialTemplate();
    if (!templatePopup) {
        return 0;
    }
    const zyn::RefCounterPtr<TutorialPopup> popup =
        TutorialPopup::Create(std::string(), ArrowDirection(direction), *templatePopup, id);
    PlaceTutorial(host, *popup, target, offset);
    if (modal) {
        BreakScriptIfLoopEnded(state, host);
        zyn::LuaMachine::BeginWait(state);
        {
            const zyn::ScriptLogShare::GameTurn turn;
            popup->ShowModal(host.GetScreenManager());
        }
        // A popup shown once the game loop has ended returns at once without a frame: the
        // script ends rather than count anew and show it again for good.
        BreakScriptIfLoopEnded(state, host);
        // The game went on while the popup was up: the script counts anew.
        zyn::LuaMachine::StartNewTurn(state);
    } else {
        // One tutorial that is not modal shows at a time: a new one replaces it, so that calls
        // cannot pile popups up on the screen.
        host.CancelWaitedOps(TutorialWaitedOp::c_Name);
        host.AddWaitedOp(new TutorialWaitedOp(host.GetScreenManager(), *popup));
    }
    return 0;
}

int CloseTutorial(lua_State * state, const zyn::ScriptArguments & /*arguments*/)
{
    GetGameRunner(state).CancelWaitedOps(TutorialWaitedOp::c_Name);
    return 0;
}

} // namespace TarnelCore::ScriptFunctions
