/*
 * Drives a scripted, repeatable run from environment variables. FromEnvironment reads and checks
 * them, and Start makes the one current RunHook when any of them is set. OnFramePresented, called
 * after each presented frame, counts the frame and posts the script's mouse, key and text input as
 * SDL events. It also saves frame pictures and text layouts, and at the end posts a close of the
 * window. The hook's clock moves by the frame time at each frame from the start time, so timing
 * follows frames, not the wall clock. m_Texts is emptied after every frame.
 */
#include "engine/platform/RunHook.h"

#include "engine/platform/PngFile.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/SafeFileSaver.h"
#include "engine/runtime/SystemInfo.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace zyn::impl {
namespace {

// Upper bound for VELMO_FRAME_EVERY and VELMO_RUN_FRAMES, so their values still fit a long after
// the cast, even where long has 32 bits.
constexpr unsigned long c_MaxCount = 1000000000UL;
// A frame of more than a second is no frame of a game.
constexpr double c_MaxFrameTime = 1.0;

std::unique_ptr<RunHook> & Current()
{
    // A function-local static, made on first use, holds the single hook: Start replaces it and Get
    // reads it.
    static std::unique_ptr<RunHook> s_Hook;
    return s_Hook;
}

const char * Variable(const char * name)
{
    // Unset and empty count alike as absent, so an empty variable is never parsed or refused.
    const char * value = std::getenv(name);
    return value && *value ? value : nullptr;
}

[[noreturn]] void FailVariable(const char * name, const char * value, const char * expected)
{
    ExceptionStream() << "The environment variable " << name << " is \"" << value << "\", not " << expected << "."
                      << zyn::ExceptionStreamEnd;
}

// Absent gives 0. strtoul accepts a sign and wraps negative input, so a leading sign is refused
// outright: "12" gives 12, while "12x", "-1" and "+3" fail, and so does any value above max.
unsigned long ReadCount(const char * name, unsigned long max)
{
    const char * value = Variable(name);
    if (!value) {
        return 0;
    }
    char * end = nullptr;
    errno = 0;
    const unsigned long count = std::strtoul(value, &end, 10);
    if (*value == '-' || *value == '+' || *end != '\0' || errno != 0 || count > max) {
        FailVariable(name, value, ("a whole number from 0 to " + std::to_string(max)).c_str());
    }
    return count;
}

// Absent gives 0, which leaves the fixed step off. Otherwise the whole string must be a number:
// "0.016" and "1" pass, while "0", "2", "inf", "nan" and "0.5s" fail.
double ReadFrameTime()
{
    const char * const name = "VELMO_FRAME_TIME";
    const char * value = Variable(name);
    if (!value) {
        return 0.0;
    }
    char * end = nullptr;
    const double seconds = std::strtod(value, &end);
    if (*end != '\0' || !std::isfinite(seconds) || seconds <= 0.0 || seconds > c_MaxFrameTime) {
        FailVariable(name, value, "a number of seconds above 0, at most 1");
    }
    return seconds;
}

// Six digits with leading zeros: frame 42 gives "frame-000042", and larger numbers widen; 32
// characters hold any long.
std::string FramePictureName(long frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%06ld", frame);
    return name;
}

void WriteRect(std::ostream & out, const char * name, const RectT<float> & r)
{
    out << '\t' << name << ' ' << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom;
}

// One line a text: its screen, its alpha, its target, its box, its lines and its view, then the
// text itself with its line breaks written as "\n" and its tabs as blanks.
std::string LayoutLine(const DrawnText & drawn)
{
    std::ostringstream line;
    // The classic locale writes numbers with '.' and no digit grouping, whatever the program's
    // global locale.
    line.imbue(std::locale::classic());
    line << "screen " << drawn.screen << "\talpha " << drawn.alpha << '\t' << (drawn.toWindow ? "window " : "texture ")
         << drawn.targetSize.x << ' ' << drawn.targetSize.y;
    WriteRect(line, "box", drawn.box);
    // An empty or inverted ink rectangle is written as "ink none" rather than as four numbers.
    if (drawn.ink.GetWidth() > 0.0f && drawn.ink.GetHeight() > 0.0f) {
        WriteRect(line, "ink", drawn.ink);
    } else {
        line << "\tink none";
    }
    WriteRect(line, "view", drawn.view);
    line << '\t';
    // Escaping the line breaks keeps one text to a line; tabs become blanks because tabs part the
    // fields.
    for (const char c : drawn.text) {
        if (c == '\n') {
            line << "\\n";
        } else {
            line << (c == '\t' ? ' ' : c);
        }
    }
    line << '\n';
    return line.str();
}

// SDL keeps the window id in a different member of the event union for each kind of event; the
// type picks which one, and window events are the default. The timestamp is taken as SDL would
// stamp it.
SDL_Event WindowEvent(Uint32 type, unsigned windowId)
{
    SDL_Event event = {};
    event.type = type;
    event.common.timestamp = SDL_GetTicks();
    switch (type) {
    case SDL_MOUSEMOTION: event.motion.windowID = windowId; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: event.button.windowID = windowId; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: event.key.windowID = windowId; break;
    case SDL_TEXTINPUT: event.text.windowID = windowId; break;
    default: event.window.windowID = windowId; break;
    }
    return event;
}

} // namespace

RunHookSettings RunHookSettings::FromEnvironment()
{
    RunHookSettings settings;
    settings.frameTime = ReadFrameTime();
    // The seed is read only when it is set, and hasSeed tells a seed of 0 from no seed; its range
    // fits an unsigned of 32 bits.
    if (Variable("VELMO_SEED")) {
        settings.hasSeed = true;
        settings.seed = static_cast<unsigned>(ReadCount("VELMO_SEED", 0xFFFFFFFFUL));
    }
    if (const char * script = Variable("VELMO_INPUT_SCRIPT")) {
        settings.scriptPath = script;
    }
    if (const char * folder = Variable("VELMO_FRAMES_DIR")) {
        settings.framesFolder = folder;
    }
    settings.frameEvery = static_cast<long>(ReadCount("VELMO_FRAME_EVERY", c_MaxCount));
    settings.runFrames = static_cast<long>(ReadCount("VELMO_RUN_FRAMES", c_MaxCount));
    return settings;
}

bool RunHookSettings::IsActive() const
{
    // Any one setting turns the hook on; with none, Start leaves no hook at all.
    return frameTime > 0.0 || hasSeed || !scriptPath.empty() || !framesFolder.empty() || frameEvery > 0 ||
           runFrames > 0;
}

void RunHook::PushEvent(const SDL_Event & event)
{
    SDL_Event copy = event;
    // SDL_PushEvent answers below zero on failure, which ends the run with an exception; an event
    // that a filter drops is not counted as a failure.
    if (SDL_PushEvent(&copy) < 0) {
        ExceptionStream() << "A scripted event could not be queued: " << SDL_GetError() << zyn::ExceptionStreamEnd;
    }
}

// The start time is read once here; GetClock adds the frames to it.
RunHook::RunHook(const RunHookSettings & settings, InputScript script, EventPoster poster)
    : m_Settings(settings), m_Script(std::move(script)), m_Poster(std::move(poster)),
      m_StartTime(SystemInfo::Instance().GetTime())
{
}

void RunHook::Start()
{
    // The old hook is dropped first, so a failure below, such as a bad variable or an unreadable
    // script, leaves no hook rather than a stale one.
    Current().reset();
    const RunHookSettings settings = RunHookSettings::FromEnvironment();
    if (!settings.IsActive()) {
        return;
    }
    InputScript script;
    if (!settings.scriptPath.empty()) {
        script = InputScript::Load(settings.scriptPath);
    }
    if (!settings.framesFolder.empty()) {
        FileSystem::Instance().CreateFolder(settings.framesFolder);
    }
    if (settings.hasSeed) {
        // Seeded after the script and the folder, so a failure in either leaves the random state
        // as it was.
        Random::Seed(settings.seed);
    }
    std::ostringstream record;
    record << "Scripted run: frame time " << settings.frameTime << " s, seed "
           << (settings.hasSeed ? std::to_string(settings.seed) : "none") << ", " << script.GetLines().size()
           << " script lines, a picture every " << settings.frameEvery << " frames, frame limit "
           << settings.runFrames;
    WriteFrameworkRecord(e_LogRecord::Info, record.str());
    // The events go to SDL's queue through PushEvent.
    Current() = std::make_unique<RunHook>(settings, std::move(script), &RunHook::PushEvent);
}

RunHook * RunHook::Get()
{
    return Current().get();
}

double RunHook::GetClock() const
{
    // With a start of 100.0, a frame time of 0.02 and frame 50, the clock reads 101.0; with no
    // frame time it stays at the start.
    return m_StartTime + static_cast<double>(m_Frame) * m_Settings.frameTime;
}

void RunHook::OnFramePresented(unsigned windowId, const FrameReader & reader)
{
    // Frames are still counted after the close, so the clock keeps advancing.
    ++m_Frame;
    if (m_Closed) {
        return;
    }
    // Focus is given at the first presented frame, before any scripted input.
    if (m_Frame == 1) {
        FocusWithoutDesktop(windowId);
    }
    // With frameEvery 30, pictures are saved at frames 30, 60, 90 and so on; 0 saves none.
    if (m_Settings.frameEvery > 0 && m_Frame % m_Settings.frameEvery == 0) {
        SavePicture(FramePictureName(m_Frame), reader);
    }
    const std::vector<InputScript::Line> & lines = m_Script.GetLines();
    // Runs every pending line due by this frame, in script order, and stops at the first line not
    // yet due.
    while (m_NextLine < lines.size() && lines[m_NextLine].frame <= m_Frame) {
        RunLine(lines[m_NextLine++], windowId, reader);
    }
    // The close is posted once; after it, m_Closed makes later frames only count.
    if (IsOver()) {
        PostClose(windowId);
    }
    // Emptied after the shots, so a shot sees only the texts of its own frame.
    m_Texts.clear();
}

// The window closes at the frame limit, or one frame after the script's last line, so that
// the input of that line is taken before the close.
bool RunHook::IsOver() const
{
    // For a script whose last line is at frame 10, that line runs at frame 10, but IsOver turns
    // true only at frame 11.
    if (m_Settings.runFrames > 0 && m_Frame >= m_Settings.runFrames) {
        return true;
    }
    const std::vector<InputScript::Line> & lines = m_Script.GetLines();
    return !lines.empty() && m_NextLine == lines.size() && m_Frame > lines.back().frame;
}

void RunHook::RunLine(const InputScript::Line & line, unsigned windowId, const FrameReader & reader)
{
    switch (line.action) {
    case InputScript::e_Action::Press:
    case InputScript::e_Action::Release: PostMouse(line, windowId); break;
    case InputScript::e_Action::Key: PostKey(line.code, windowId); break;
    case InputScript::e_Action::Text: PostText(line.text, windowId); break;
    case InputScript::e_Action::Shot:
        SavePicture(line.text, reader);
        SaveTexts(line.text);
        break;
    }
}

// The pointer moves to the point first, as a hand on the mouse would move it.
void RunHook::PostMouse(const InputScript::Line & line, unsigned windowId)
{
    SDL_Event motion = WindowEvent(SDL_MOUSEMOTION, windowId);
    // The motion carries the buttons held before this line's press or release.
    motion.motion.state = m_ButtonState;
    motion.motion.x = line.x;
    motion.motion.y = line.y;
    m_Poster(motion);
    const bool press = line.action == InputScript::e_Action::Press;
    if (press) {
        // SDL_BUTTON(n) is the bit 1 << (n - 1): button 1 sets bit 0, button 3 sets bit 2.
        m_ButtonState |= SDL_BUTTON(line.code);
    } else {
        m_ButtonState &= ~SDL_BUTTON(line.code);
    }
    SDL_Event button = WindowEvent(press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, windowId);
    button.button.button = static_cast<Uint8>(line.code);
    button.button.state = press ? SDL_PRESSED : SDL_RELEASED;
    button.button.clicks = 1;
    button.button.x = line.x;
    button.button.y = line.y;
    m_Poster(button);
}

void RunHook::PostKey(int scanCode, unsigned windowId)
{
    // The key is pressed and released within one frame; the key code comes from the current layout
    // for that scancode.
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event key = WindowEvent(type, windowId);
        key.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        key.key.keysym.scancode = static_cast<SDL_Scancode>(scanCode);
        key.key.keysym.sym = SDL_GetKeyFromScancode(key.key.keysym.scancode);
        m_Poster(key);
    }
}

// SDL carries text in pieces of less than its event's buffer, cut between characters.
void RunHook::PostText(const std::string & text, unsigned windowId)
{
    // One byte is kept for the terminator; with SDL2's 32-byte buffer a piece holds at most 31
    // bytes.
    constexpr std::size_t c_Room = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size()) {
            const std::size_t next = end + CharConv::UTF8CharLength(text[end], text.size() - end);
            // A character that would cross the limit starts the next piece: 40 ASCII characters go
            // as 31 and then 9.
            if (next - at > c_Room) {
                break;
            }
            end = next;
        }
        SDL_Event event = WindowEvent(SDL_TEXTINPUT, windowId);
        // WindowEvent zeroed the event, so the copied bytes end with a terminator.
        text.copy(event.text.text, end - at, at);
        m_Poster(event);
        at = end;
    }
}

// Without a desktop (SDL's offscreen driver) no window ever gets the focus, and an engine
// window without it takes no keys; the scripted window gets it as on a desktop.
void RunHook::FocusWithoutDesktop(unsigned windowId)
{
    SDL_Window * window = SDL_GetWindowFromID(windowId);
    // A missing window, or one that already has the focus, gets no event.
    if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0) {
        return;
    }
    SDL_Event focus = WindowEvent(SDL_WINDOWEVENT, windowId);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    m_Poster(focus);
}

void RunHook::PostClose(unsigned windowId)
{
    SDL_Event close = WindowEvent(SDL_WINDOWEVENT, windowId);
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    m_Poster(close);
    m_Closed = true;
    WriteFrameworkRecord(e_LogRecord::Info, "Scripted run over at frame " + std::to_string(m_Frame) + ": closing the window.");
}

void RunHook::SavePicture(const std::string & name, const FrameReader & reader) const
{
    // Without a frames folder, pictures and texts go to the current directory.
    const std::string folder = m_Settings.framesFolder.empty() ? "." : m_Settings.framesFolder;
    const std::string path = folder + "/" + name + ".png";
    FramePicture picture;
    // The picture must hold 4 bytes for every pixel: 640 by 480 needs at least 1228800 bytes.
    if (!reader || !reader(picture) || picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4) {
        ExceptionStream() << "The frame " << m_Frame << " could not be read back for the picture \"" << path << "\"."
                          << zyn::ExceptionStreamEnd;
    }
    const std::size_t pitch = static_cast<std::size_t>(picture.width) * 4;
    // Rows follow each other pitch bytes apart from the top; PngFile drops each pixel's fourth
    // byte.
    PngFile::Save(path, picture.width, picture.height, 4,
        [&picture, pitch](int row) { return picture.rgba.data() + pitch * static_cast<std::size_t>(row); });
}

void RunHook::SaveTexts(const std::string & name) const
{
    const std::string folder = m_Settings.framesFolder.empty() ? "." : m_Settings.framesFolder;
    std::string lines;
    std::string layout;
    for (const DrawnText & drawn : m_Texts) {
        // The .txt file holds the texts as drawn, line breaks and all, while the .layout file
        // holds one escaped line for each text.
        lines += drawn.text + "\n";
        layout += LayoutLine(drawn);
    }
    SafeFileSaver::Save(folder + "/" + name + ".txt", [&lines](OutputStream & out) { out.WriteString(lines); });
    SafeFileSaver::Save(folder + "/" + name + ".layout", [&layout](OutputStream & out) { out.WriteString(layout); });
}

} // namespace zyn::impl
