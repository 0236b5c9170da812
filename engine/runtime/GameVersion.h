#pragma once

namespace zyn {

// The game's version as the game program gave it at start; every layer may read it (the
// menu's version line, the about text, the analytics logger), only the engine's run sets it.
class GameVersion {
public:
    static void Set(int major, int minor, int build);
    static void Get(int & major, int & minor, int & build);

private:
    static int s_Major;
    static int s_Minor;
    static int s_Build;
};

} // namespace zyn
