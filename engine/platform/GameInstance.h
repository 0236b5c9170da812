#pragma once

#include <string>

namespace zyn::impl {

class WindowSDL;

// The one running instance of the game: the first start holds the single-instance lock of
// its data home for the rest of the process and records its game window (the window of the
// game's class) there; a later start on that data home finds the lock held, brings that
// window to the front and is told to stop. The data home as the lock found it is the folder
// that every file of the data home is reached through from then on (DataHomeFolder).
class GameInstance {
public:
    GameInstance() = delete;

    // Installed as the runtime's check for another instance: true when another instance
    // holds the lock (its window has then been asked to come to the front). A lock that can
    // be neither taken nor found held throws an Exception for the player naming the data
    // home and why: the game never runs without it.
    static bool CheckOtherInstance(const std::string & dataHome);
    // Records the window for later starts when this process holds the lock of its class.
    static void PublishWindow(const WindowSDL & window);
};

} // namespace zyn::impl
