#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

// What the story character may say about an object, by action: the empty action is a plain
// click, any other the name of the object dropped on it. Each list holds remark
// remark lines ("id, face, font, sound"), of which one is picked at random.
using ActionRemarks = std::map<std::string, std::vector<std::string>>;

// What the objects of one location may keep of remark lines together, and their bytes with
// their actions': far more than a location's story needs. An object saved with more is
// damaged.
constexpr std::size_t c_ActionRemarkLimit = 256;
constexpr std::size_t c_ActionRemarkBytesLimit = 32 << 10;

struct ActionRemarkSize {
    std::size_t lines = 0;
    std::size_t bytes = 0;
};
// The lines of all the actions and their bytes, each line counted with its action's name.
ActionRemarkSize MeasureActionRemarks(const ActionRemarks & remarks);

// One remark line of the action's list, drawn with the engine's generator; "" when the
// action has none.
std::string PickActionRemark(const std::string & action, const ActionRemarks & remarks);

// Writes one child "Remarks" per action whose list is not empty, in map order, with "Action"
// and "Ids": the remark lines joined by ",", each with its own "," written as ":" so that
// its pieces survive the join; when a line holds a ":" of its own or what plain text cannot
// keep, the lines in the escaped form of zyn::SavedList, which keeps every byte.
void SaveActionRemarks(zyn::XmlNode & node, const ActionRemarks & remarks);
// Empties the remarks, then reads the children of node (null: nothing). Pieces of the joined
// form are trimmed and empty ones dropped (escaped lines come back as they were), and a child
// left without any is dropped; a later child of the same action replaces an
// earlier one. Throws zyn::Exception, leaving the remarks empty, when they are past the
// limits.
void LoadActionRemarks(ActionRemarks & remarks, const zyn::XmlNode * node);

} // namespace TarnelCore
