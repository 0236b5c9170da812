#pragma once

#include <map>
#include <string>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

// What the story character may say about an object, by action: the empty action is a plain
// click, any other the name of the object dropped on it. Each list holds remark ids.
using ActionRemarks = std::map<std::string, std::vector<std::string>>;

// Writes one child "Remarks" per action whose list is not empty, in map order, with "Action"
// and "Ids" (the ids joined by ","; a "," inside an id is kept as ":").
void SaveActionRemarks(zyn::XmlNode & node, const ActionRemarks & remarks);
// Empties the remarks, then reads the children of node (null: nothing). Children without
// a usable id are skipped; a later child of the same action replaces an earlier one.
void LoadActionRemarks(ActionRemarks & remarks, const zyn::XmlNode * node);

} // namespace TarnelCore
