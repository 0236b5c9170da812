#pragma once

#include "engine/platform/InputScript.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace zyn::impl {

// What a scripted run takes from the environment. Nothing is set in an ordinary run.
struct RunHookSettings {
    // VELMO_FRAME_TIME: seconds that every frame lasts for the engine's clocks (0: measured).
    double frameTime = 0.0;
    // VELMO_SEED: the seed of the engine's generator.
    bool hasSeed = false;
    unsigned seed = 0;
    // VELMO_INPUT_SCRIPT: the input script's path.
    std::string scriptPath;
    // VELMO_FRAMES_DIR: where frame pictures go (the current folder when not set).
    std::string framesFolder;
    // VELMO_FRAME_EVERY: every how many frames a picture "frame-NNNNNN.png" is written (0: none).
    long frameEvery = 0;
    // VELMO_RUN_FRAMES: after how many frames the window closes (0: no such limit).
    long runFrames = 0;

    // Throws an Exception naming the variable whose value does not read.
    static RunHookSettings FromEnvironment();
    bool IsActive() const;
};

// A frame as the window shows it: rows from the top, 4 bytes a pixel (red, green, blue, any).
struct FramePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A text as it was drawn, in pixels of the target it was drawn into, so that a test can see
// whether every text stays inside its frame and inside the window.
struct DrawnText {
    std::string text;
    // The box the text is laid out in.
    RectT<float> box;
    // The laid-out lines; empty for a text without characters.
    RectT<float> ink;
    // Where the projection of the moment draws into the target: nothing outside it is seen.
    RectT<float> view;
    PointT<int> targetSize;
    bool toWindow = true;
    // The text's own alpha times the renderer's.
    float alpha = 1.0f;
    // The screen that drew it, counted in drawing order within the frame.
    int screen = 0;
};

// Drives the game without a person, for headless runs and playthrough tests: the frames last a
// fixed time, the engine's generator starts from a fixed seed, the input script's lines become
// window events at their frames, frames are written as PNG pictures, and after the script's
// last line (or the frame limit) the window is asked to close, so that the game ends and saves
// as it does when the player closes it. The renderers report every frame they present; the
// engine's frame clock reads the hook's time.
class RunHook {
public:
    using EventPoster = std::function<void(const SDL_Event &)>;
    using FrameReader = std::function<bool(FramePicture &)>;

    // Posts into SDL's event queue, from where the window's messages are taken.
    static void PushEvent(const SDL_Event & event);

    RunHook(const RunHookSettings & settings, InputScript script, EventPoster poster);

    // Sets up the hook of this run from the environment, or none when nothing asks for one,
    // and seeds the generator. A setting or a script that does not read throws an Exception
    // that names it.
    static void Start();
    // The hook of the run; null when there is none.
    static RunHook * Get();

    // The frame clock in seconds, which moves on by the fixed frame time at every frame.
    bool HasFixedFrameTime() const { return m_Settings.frameTime > 0.0; }
    double GetClock() const;
    long GetFrame() const { return m_Frame; }

    // One more frame was presented in the window: writes its pictures, posts the input of its
    // script lines and, after the last one, the window's close. Throws an Exception naming
    // the picture that could not be written.
    void OnFramePresented(unsigned windowId, const FrameReader & reader);
    // A text was drawn for the frame being made. The picture of a "shot NAME" line has beside
    // it "NAME.txt", the frame's texts one a line in the order they were drawn, as the player
    // reads them (macros such as the player's name filled in), so that a test can read what a
    // screen said, and "NAME.layout", where each of them was drawn.
    void NoteText(const DrawnText & text) { m_Texts.push_back(text); }

private:
    void RunLine(const InputScript::Line & line, unsigned windowId, const FrameReader & reader);
    void PostMouse(const InputScript::Line & line, unsigned windowId);
    void PostKey(int scanCode, unsigned windowId);
    void PostText(const std::string & text, unsigned windowId);
    void FocusWithoutDesktop(unsigned windowId);
    void PostClose(unsigned windowId);
    void SavePicture(const std::string & name, const FrameReader & reader) const;
    void SaveTexts(const std::string & name) const;
    bool IsOver() const;

    RunHookSettings m_Settings;
    InputScript m_Script;
    EventPoster m_Poster;
    double m_StartTime;
    long m_Frame = 0;
    std::size_t m_NextLine = 0;
    unsigned m_ButtonState = 0;
    bool m_Closed = false;
    // The texts drawn for the frame being made.
    std::vector<DrawnText> m_Texts;
};

} // namespace zyn::impl
