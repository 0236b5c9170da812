#include "engine/resources/TextMacros.h"

#include "engine/resources/TextResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"

namespace zyn {
namespace {

class Wildcards : public StringUtilityT<char>::WildcardInfo {
public:
    bool GetWildcardValue(const std::string & wildcard, std::string & value) const override
    {
        if (wildcard == "{br}") {
            value = "\n";
            return true;
        }
        if (wildcard == "{GameName}") {
            value = GetFrameworkText("GameTitle");
            return true;
        }
        if (wildcard == "{PlayerName}") {
            const Player & player = PlayerManager::Instance().GetActivePlayer();
            value = player.IsDefault() ? GetFrameworkText("DefaultPlayerName") : player.GetName();
            return true;
        }
        return false;
    }
};

} // namespace

void ReplaceTextMacros(std::string & text, const StringUtilityT<char>::WildcardInfo & info)
{
    std::size_t start = text.find('{');
    while (start != std::string::npos) {
        const std::size_t end = text.find('}', start);
        if (end == std::string::npos) {
            return;
        }
        std::string value;
        if (info.GetWildcardValue(text.substr(start, end - start + 1), value)) {
            text.replace(start, end - start + 1, value);
            start += value.size();
        } else {
            ++start;
        }
        start = text.find('{', start);
    }
}

std::string PrepareText(const std::string & text)
{
    std::string result = text;
    ReplaceTextMacros(result, Wildcards());
    return result;
}

} // namespace zyn
