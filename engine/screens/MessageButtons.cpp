/*
 * Maps message buttons to and from names and modal results, and orders the buttons a message
 * shows. MessageButtons keeps the buttons whose bits are set in the flags, in c_AllButtons order.
 * It then stable-sorts them by the positions of the MessageButtonOrder singleton, which reads
 * "ButtonOrder" once, on first use.
 */
#include "engine/screens/MessageButtons.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/StringUtils.h"

#include <algorithm>
#include <map>

namespace zyn {

namespace {

// The declaration order gives the scan order of MessageButtons and the positions used when
// "ButtonOrder" is empty.
const e_MessageButton c_AllButtons[] = {e_MessageButton::Ok, e_MessageButton::Yes, e_MessageButton::No,
                                        e_MessageButton::Cancel};

// The positions of the buttons from the framework setting "ButtonOrder", read on first use
// and kept for the rest of the run.
class MessageButtonOrder : public FrameworkSingleton {
public:
    static MessageButtonOrder & Instance()
    {
        static FrameworkSingletonFactory s_Factory;
        return s_Factory.Obtain<MessageButtonOrder>();
    }

    // A button the setting does not name comes first.
    int GetPosition(e_MessageButton button) const
    {
        const auto found = m_Positions.find(button);
        return found == m_Positions.end() ? 0 : found->second;
    }

private:
    friend class zyn::FrameworkSingletonFactory;

    MessageButtonOrder()
    {
        std::vector<std::string> names;
        SplitString(FrameworkSettings()->GetString("ButtonOrder", std::string()), names, ',');
        // With no pieces, the positions are 0 to 3 in c_AllButtons order.
        if (names.empty()) {
            for (int i = 0; i < 4; ++i) {
                m_Positions[c_AllButtons[i]] = i;
            }
            return;
        }
        // Every piece counts for the positions, also one that names no button.
        for (size_t i = 0; i < names.size(); ++i) {
            e_MessageButton button = e_MessageButton::Ok;
            if (MessageButtonFromString(names[i], button)) {
                // A name that appears twice keeps its last position.
                m_Positions[button] = static_cast<int>(i);
            }
        }
    }

    std::map<e_MessageButton, int> m_Positions;
};

} // namespace

bool MessageButtonFromString(const std::string & name, e_MessageButton & button)
{
    static const std::map<std::string, e_MessageButton> s_Names = {
        {"ok", e_MessageButton::Ok}, {"yes", e_MessageButton::Yes},
        {"no", e_MessageButton::No}, {"cancel", e_MessageButton::Cancel}};
    // The whole text is lowercased and must match exactly; no spaces are stripped here.
    const auto found = s_Names.find(CharConv::ToLower(name));
    if (found == s_Names.end()) {
        return false;
    }
    button = found->second;
    return true;
}

e_ModalResult MessageButtonToModalResult(e_MessageButton button)
{
    switch (button) {
    case e_MessageButton::Ok:
        return e_ModalResult::Ok;
    case e_MessageButton::Yes:
        return e_ModalResult::Yes;
    case e_MessageButton::No:
        return e_ModalResult::No;
    // Covers Cancel and any value outside the four buttons.
    default:
        return e_ModalResult::Cancel;
    }
}

std::vector<e_MessageButton> MessageButtons(unsigned flags)
{
    std::vector<e_MessageButton> buttons;
    for (const e_MessageButton button : c_AllButtons) {
        // Bits that belong to none of the four buttons are ignored.
        if (flags & static_cast<unsigned>(button)) {
            buttons.push_back(button);
        }
    }
    const MessageButtonOrder & order = MessageButtonOrder::Instance();
    // Example: the setting "cancel,foo,ok" gives Cancel 0 and Ok 2, while unnamed Yes gets 0. The
    // flags Ok|Yes|Cancel then give [Yes, Cancel, Ok], because the stable sort keeps Yes before
    // Cancel on their tie.
    std::stable_sort(buttons.begin(), buttons.end(), [&order](e_MessageButton a, e_MessageButton b) {
        return order.GetPosition(a) < order.GetPosition(b);
    });
    return buttons;
}

} // namespace zyn
