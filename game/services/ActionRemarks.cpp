#include "game/services/ActionRemarks.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/SavedList.h"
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

// The old form keeps a line whose own "," are written as ":"; a line with a ":" of its own, or
// one that the plain list form cannot keep, needs the escaped form.
bool FitsTheJoinedForm(const std::vector<std::string> & remarkLines)
{
    return std::all_of(remarkLines.begin(), remarkLines.end(), [](const std::string & line) {
        return line.find(':') == std::string::npos && zyn::SavedList::IsPlain(Replaced(line, ',', ':'));
    });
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
        if (FitsTheJoinedForm(entry.second)) {
            child->SetString("Ids", JoinIds(entry.second));
        } else {
            zyn::SavedList::WriteEscaped(*child->CreateTiChildNode("Ids"), entry.second);
        }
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
        // A damaged text is refused before it is split, so that its size cannot hold the load
        // (an escaped byte takes three).
        const zyn::RefCounterPtr<zyn::XmlNode> idsNode = child->GetTiChildNode("Ids");
        const bool escaped = idsNode && zyn::SavedList::IsEscaped(*idsNode);
        std::vector<std::string> pieces;
        if (idsNode && !zyn::SavedList::Read(*idsNode, pieces, 3 * c_ActionRemarkBytesLimit + c_ActionRemarkLimit)) {
            ThrowTooMany(remarks);
        }
        for (const std::string & piece : pieces) {
            textBytes += piece.size() + 1;
        }
        if (textBytes > c_ActionRemarkBytesLimit + c_ActionRemarkLimit) {
            ThrowTooMany(remarks);
        }
        std::vector<std::string> ids;
        for (const std::string & piece : pieces) {
            // The escaped form holds every line as it was; the joined form is read as it
            // always was, trimmed and without empty pieces.
            if (escaped) {
                ids.push_back(piece);
            } else if (!zyn::TrimString(" ", piece).empty()) {
                ids.push_back(Replaced(zyn::TrimString(" ", piece), ':', ','));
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
