#include "game/services/ActionRemarks.h"

#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlNode.h"

#include <algorithm>

namespace TarnelCore {
namespace {

std::string Replaced(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

} // namespace

void SaveActionRemarks(zyn::XmlNode & node, const ActionRemarks & remarks)
{
    for (const auto & entry : remarks) {
        if (entry.second.empty()) {
            continue;
        }
        std::string ids;
        for (const std::string & id : entry.second) {
            ids += (ids.empty() ? "" : ",") + Replaced(id, ',', ':');
        }
        zyn::RefCounterPtr<zyn::XmlNode> child;
        node.AddChild("Remarks", child);
        child->SetString("Action", entry.first);
        child->SetString("Ids", ids);
    }
}

void LoadActionRemarks(ActionRemarks & remarks, const zyn::XmlNode * node)
{
    remarks.clear();
    if (!node) {
        return;
    }
    for (auto child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
        std::vector<std::string> pieces;
        zyn::SplitString(child->GetString("Ids", std::string()), pieces, ',');
        std::vector<std::string> ids;
        for (const std::string & piece : pieces) {
            if (!piece.empty()) {
                ids.push_back(Replaced(piece, ':', ','));
            }
        }
        if (!ids.empty()) {
            remarks[child->GetString("Action", std::string())] = ids;
        }
    }
}

} // namespace TarnelCore
