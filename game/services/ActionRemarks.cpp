#include "game/services/ActionRemarks.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/Random.h"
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

std::string JoinIds(const std::vector<std::string> & remarkLines)
{
    std::string ids;
    for (std::size_t i = 0; i < remarkLines.size(); ++i) {
        ids += (i == 0 ? "" : ",") + Replaced(remarkLines[i], ',', ':');
    }
    return ids;
}

bool IsWithinLimits(const ActionRemarkSize & size)
{
    return size.lines <= c_ActionRemarkLimit && size.bytes <= c_ActionRemarkBytesLimit;
}

[[noreturn]] void ThrowTooMany(ActionRemarks & remarks)
{
    remarks.clear();
    zyn::ExceptionStream() << "The saved action remarks are more than the game keeps." << zyn::ExceptionStreamEnd;
}

} // namespace

ActionRemarkSize MeasureActionRemarks(const ActionRemarks & remarks)
{
    ActionRemarkSize size;
    for (const auto & entry : remarks) {
        size.lines += entry.second.size();
        for (const std::string & line : entry.second) {
            size.bytes += entry.first.size() + line.size();
        }
    }
    return size;
}

std::string PickActionRemark(const std::string & action, const ActionRemarks & remarks)
{
    const auto entry = remarks.find(action);
    if (entry == remarks.end() || entry->second.empty()) {
        return std::string();
    }
    const std::vector<std::string> & list = entry->second;
    return list[static_cast<std::size_t>(zyn::Random::Next()) % list.size()];
}

void SaveActionRemarks(zyn::XmlNode & node, const ActionRemarks & remarks)
{
    for (const auto & entry : remarks) {
        if (entry.second.empty()) {
            continue;
        }
        zyn::RefCounterPtr<zyn::XmlNode> child;
        node.AddChild("Remarks", child);
        child->SetString("Action", entry.first);
        child->SetString("Ids", JoinIds(entry.second));
    }
}

void LoadActionRemarks(ActionRemarks & remarks, const zyn::XmlNode * node)
{
    remarks.clear();
    if (!node) {
        return;
    }
    std::size_t textBytes = 0;
    for (auto child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
        // A damaged text is refused before it is split, so that its size cannot hold the load.
        const std::string text = child->GetString("Ids", std::string());
        textBytes += text.size();
        if (textBytes > c_ActionRemarkBytesLimit + c_ActionRemarkLimit) {
            ThrowTooMany(remarks);
        }
        std::vector<std::string> pieces;
        zyn::SplitString(text, pieces, ',');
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
    if (!IsWithinLimits(MeasureActionRemarks(remarks))) {
        ThrowTooMany(remarks);
    }
}

} // namespace TarnelCore
