#pragma once

#include <string>
#include <vector>

namespace zyn::impl {

// The input of a scripted run, keyed by frame number. One line per step:
//
//   FRAME press X Y [left|middle|right]    a mouse button goes down at window point X, Y
//   FRAME release X Y [left|middle|right]  and up again (the left button when none is named)
//   FRAME click X Y [left|middle|right]    a press at the frame and its release at the next
//   FRAME key NAME                         a key is pressed and let go (SDL's key names:
//                                          "Escape", "Return", "Space", "A", "F1", ...)
//   FRAME text WORDS                       the rest of the line is typed as text (UTF-8)
//   FRAME shot NAME                        the frame is written as the picture "NAME.png"
//
// Blank lines and lines that begin with "#" are skipped. Frames count the presented frames
// from 1 and never decrease from one line to the next.
class InputScript {
public:
    enum class e_Action { Press, Release, Key, Text, Shot };

    struct Line {
        int number = 0;
        long frame = 0;
        e_Action action = e_Action::Shot;
        int x = 0;
        int y = 0;
        // SDL's button number for mouse lines, its scan code for keys.
        int code = 0;
        // The typed text, or the picture's name.
        std::string text;
    };

    InputScript() = default;

    // Reads the script's text; a line that does not read throws an Exception naming the file
    // and the line.
    static InputScript Parse(const std::string & text, const std::string & fileName);
    // Reads the script file; one that cannot be read throws an Exception naming it.
    static InputScript Load(const std::string & path);

    const std::vector<Line> & GetLines() const { return m_Lines; }
    bool IsEmpty() const { return m_Lines.empty(); }

private:
    std::vector<Line> m_Lines;
};

} // namespace zyn::impl
