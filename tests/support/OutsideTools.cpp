/*
 * Runs outside programs through the shell for tests. Each command line is built as text, with
 * QuoteForShell wrapping every piece that must stay one word. It is run by std::system or popen,
 * and ExitStatus turns the raw wait status into an exit code or -1. CommandOutput and
 * StandardOutput read the pipe to its end before closing it. ImageMagickPicture and RunPython only
 * build command text, which RunImageMagick and RunCommand then run.
 */
#include "support/OutsideTools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>

namespace zyn::test {
namespace {

int ExitStatus(int status)
{
    // A status of -1 means the shell could not be started, and a child killed by a signal did not
    // exit normally, so both give -1 rather than a misleading code.
    if (status == -1 || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace

std::string QuoteForShell(const std::string & text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Inside single quotes only the quote itself is special, so each quote closes the word,
        // adds an escaped quote and reopens it: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

int RunCommand(const std::string & command)
{
    return ExitStatus(std::system(command.c_str()));
}

int RunCommand(const std::string & command, std::string & out)
{
    out.clear();
    FILE * pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return -1;
    }
    char buffer[4096];
    // Reading until fread returns 0 drains the pipe before pclose waits for the child, so a
    // command that writes more than the pipe holds is not left blocked.
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, read);
    }
    return ExitStatus(::pclose(pipe));
}

std::string CommandOutput(const std::string & command)
{
    std::string output;
    // Standard error is joined onto the pipe, so warnings interleave with output in the text. The
    // exit status is dropped, and a failed popen gives empty text.
    FILE * pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return output;
    }
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, count);
    }
    pclose(pipe);
    return output;
}

std::string StandardOutput(const std::string & command)
{
    // The braces group the command so that 2>/dev/null applies to all of it, a pipeline included;
    // CommandOutput's 2>&1 then has nothing left to join.
    return CommandOutput("( { " + command + "; } 2>/dev/null )");
}

std::string ImageMagickPicture(const std::string & size, const std::string & colour, const std::string & file)
{
    // The escaped parentheses reach ImageMagick as a sub-list, so the picture is written there and
    // +delete drops it, leaving the main list untouched for the next part.
    return " \\( -size " + size + " xc:'" + colour + "' -write " + QuoteForShell("PNG32:" + file) + " +delete \\)";
}

void RunImageMagick(const std::string & command)
{
    if (RunCommand(command) != 0) {
        throw std::runtime_error("ImageMagick could not make the pictures: " + command);
    }
}

int RunPython(const std::string & code, const std::vector<std::string> & arguments)
{
    std::string command = "python3 -c " + QuoteForShell(code);
    for (const std::string & argument : arguments) {
        command += " " + QuoteForShell(argument);
    }
    return RunCommand(command);
}

std::string VelmopakPath()
{
    // /proc/self/exe names the running test binary; two parent_path steps lead from the file to
    // the build flavour folder.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "tools/velmopak/velmopak").string();
}

} // namespace zyn::test
