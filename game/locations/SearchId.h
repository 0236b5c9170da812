#pragma once

#include <string>
#include <vector>

namespace TarnelCore {

// Names the search objects that one entry of a hidden-object task stands for: by text id
// or by extract id. Its text form is the text id, or "~" and the extract id.
class SearchId {
public:
    enum e_Kind : int {
        ByTextId = 0,
        ByExtractId = 1,
    };

    SearchId() = default;
    SearchId(int kind, const std::string & text, int number) : m_Kind(kind), m_Text(text), m_Number(number) {}

    // "~" and digits is an extract id (0 without digits), "" is extract id 0, any other text
    // a text id.
    static SearchId Parse(const std::string & text);
    static SearchId FromTextId(const std::string & textId) { return SearchId(ByTextId, textId, 0); }
    static SearchId FromExtractId(int extractId) { return SearchId(ByExtractId, std::string(), extractId); }

    // The text id, "~" and the extract id, or "" for another kind.
    std::string ToString() const;

    int GetKind() const { return m_Kind; }
    const std::string & GetText() const { return m_Text; }
    int GetNumber() const { return m_Number; }

    // Kinds equal, and the text (letter case counts) or the number of the kind.
    bool operator==(const SearchId & other) const;
    bool operator!=(const SearchId & other) const { return !(*this == other); }

private:
    int m_Kind = ByExtractId;
    std::string m_Text;
    int m_Number = 0;
};

using SearchIdList = std::vector<SearchId>;

// The text forms joined with ",".
std::string JoinSearchIds(const SearchIdList & ids);

} // namespace TarnelCore
