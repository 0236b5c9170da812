#pragma once

#include <string>

namespace zyn {

// The standard answers of a modal screen; Named means the answer is a name.
enum class e_ModalResult : int {
    Cancel = 0,
    Ok = 1,
    Yes = 2,
    No = 3,
    Named = 4,
};

// How a modal screen's loop ended: a standard answer, or a name (a button's, a message's).
class ModalResult {
public:
    ModalResult() = default;
    ModalResult(e_ModalResult code) : m_Code(code) {}
    ModalResult(const std::string & name) : m_Code(e_ModalResult::Named), m_Name(name) {}

    e_ModalResult GetCode() const { return m_Code; }
    const std::string & GetName() const { return m_Name; }

    // Compares the code only.
    bool operator==(e_ModalResult code) const { return m_Code == code; }
    bool operator!=(e_ModalResult code) const { return !(*this == code); }
    // Only a named result equals a name.
    bool operator==(const std::string & name) const { return m_Code == e_ModalResult::Named && m_Name == name; }
    bool operator!=(const std::string & name) const { return !(*this == name); }

private:
    e_ModalResult m_Code = e_ModalResult::Cancel;
    std::string m_Name;
};

} // namespace zyn
