#pragma once

#include <string>
#include <vector>

namespace zyn::impl {

// A folder of this user's own, made anew under the temporary folder ($TMPDIR, else /tmp)
// with the rights 0700, that holds copies of bytes for another program to open by path. What
// that program opens later is then what was copied, whatever happens meanwhile to the places
// the bytes came from; nobody else can replace a copy or the folder. Removed with what it
// holds when destroyed.
class PrivateCopyFolder {
public:
    // Throws an Exception naming the temporary folder and why when it cannot be made.
    PrivateCopyFolder();
    ~PrivateCopyFolder();
    PrivateCopyFolder(const PrivateCopyFolder &) = delete;
    PrivateCopyFolder & operator=(const PrivateCopyFolder &) = delete;

    const std::string & GetPath() const { return m_Path; }
    // Writes the bytes as the file name in the group's own folder (so that files of one name
    // from different places can lie side by side) and answers the copy's path. Both names
    // must be single names; a copy of that name must not exist yet. Throws an Exception
    // naming the copy and why when it cannot be written.
    std::string Add(const std::string & group, const std::string & name, const std::vector<unsigned char> & bytes);

private:
    std::string m_Path;
    int m_Descriptor = -1;
    // What was made inside, in order, to be removed in the reverse order.
    std::vector<std::string> m_Made;
};

} // namespace zyn::impl
