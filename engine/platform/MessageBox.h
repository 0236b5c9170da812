#pragma once

#include <string>

namespace zyn {

enum class e_MessageBoxIcon : int { Information = 0, Warning = 1, Error = 2, Question = 3 };
enum class e_MessageBoxButtons : int { Ok = 0, OkCancel = 1, YesNo = 2, YesNoCancel = 3 };
enum class e_MessageBoxResult : int { Ok = 0, Cancel = 1, Yes = 2, No = 3 };

// A modal message box without owner window. Where nobody can see it (no display, or SDL's
// offscreen or dummy video driver), the text goes to standard error and the engine log and
// the box answers its default button, the first one, at once.
class MessageBox {
public:
    static e_MessageBoxResult Show(const std::string & caption, const std::string & text,
                                   e_MessageBoxIcon icon, e_MessageBoxButtons buttons);

    // True when a box would be shown to a person rather than answered at once.
    static bool IsDisplayAvailable();
};

} // namespace zyn
