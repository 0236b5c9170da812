#pragma once

#include <string>

namespace zyn {

// The system clipboard of a platform that offers it to the game. A framework singleton.
class Clipboard {
public:
    static Clipboard & Instance();

    virtual void SetText(const std::string & text) = 0;
    // False when there is no text to take.
    virtual bool GetText(std::string & text) = 0;

protected:
    virtual ~Clipboard() = default;
};

} // namespace zyn
