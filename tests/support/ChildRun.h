#pragma once

#include <functional>
#include <string>

namespace zyn::test {

// Runs the work in a child process and answers what it returned, or "skipped: WHY" when
// setUp, run first in the child, answered why the child cannot be as the work needs. The
// child's end is checked (a hang guard ends it long after any run's time).
std::string RunInAChild(const std::function<std::string()> & setUp, const std::function<std::string()> & work);

// A set-up for RunInAChild: the child goes on as the user nobody where the test runs as root,
// whom no rights hold back; as anyone else it goes on as that user.
std::string BecomeNobody();
// A set-up for RunInAChild: the child gets a mount namespace of its own (in a user namespace of
// its own, as its own root, where the test runs as another user), so that it may bind folders.
std::string OwnMounts();
// Binds the folder from at to in the child's mount namespace: "" or why it could not.
std::string Bind(const std::string & from, const std::string & to);

} // namespace zyn::test
