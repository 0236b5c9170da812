#pragma once

#include <string>
#include <vector>

namespace zyn::test {

// The text as one single-quoted word of the shell.
std::string QuoteForShell(const std::string & text);

// Runs a shell command and returns its exit status (-1 when it could not run).
int RunCommand(const std::string & command);
// The same, with the command's standard output in out.
int RunCommand(const std::string & command, std::string & out);

// Runs a shell command and returns what it wrote to standard output and standard error.
std::string CommandOutput(const std::string & command);
// The same, standard output alone: for bytes and words that a tool's warnings must not mix with.
std::string StandardOutput(const std::string & command);

// One picture of one colour as a part of ImageMagick's command line: "convert" followed by
// such parts and " xc:none null:" writes them all in one run.
std::string ImageMagickPicture(const std::string & size, const std::string & colour, const std::string & file);
// Runs an ImageMagick command; throws when it fails, naming the command.
void RunImageMagick(const std::string & command);

// The project's package tool of the same build as the running test program, which lives in
// build/<flavour>/tests (the tool in build/<flavour>/tools/velmopak).
std::string VelmopakPath();

// Runs python3 -c code with the arguments (each quoted for the shell) and returns its status.
int RunPython(const std::string & code, const std::vector<std::string> & arguments);

} // namespace zyn::test
