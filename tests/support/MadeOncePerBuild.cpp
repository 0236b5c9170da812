/*
 * Keeps one made copy of a test folder per build under a lock, reusing it while its made-of stamp
 * matches and making it again otherwise.
 */
#include "support/MadeOncePerBuild.h"

#include "support/BuildFolder.h"
#include "support/HeldFileLock.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"

namespace zyn::test {
namespace {

// Copies the folder's contents with their modes and times, as the making left them.
bool CopyContents(const std::filesystem::path & from, const std::filesystem::path & to)
{
    // Copying "from/." brings the contents, hidden files included, into the target instead of
    // nesting the folder itself.
    return RunCommand("mkdir -p " + QuoteForShell(to.string()) + " && cp -a " + QuoteForShell((from / ".").string()) +
                      " " + QuoteForShell(to.string())) == 0;
}

} // namespace

bool MadeOncePerBuild(const std::string & name, const std::string & madeOf, const std::filesystem::path & folder,
                      const std::function<bool()> & make)
{
    const std::filesystem::path kept = BuildFolder() / name;
    // The lock file sits beside the kept folder, so removing that folder below leaves the lock in
    // place.
    const HeldFileLock lock(kept.string() + ".lock");
    const std::filesystem::path stamp = kept / "made-of.txt";
    if (std::filesystem::exists(stamp) && ReadWholeFile(stamp.string()) == madeOf) {
        return CopyContents(kept / "made", folder);
    }
    if (!make()) {
        return false;
    }
    // The new copy is put together beside the old one and renamed as a whole, with its stamp
    // written last; a failed copy returns before the old one is removed.
    const std::filesystem::path fresh = kept.string() + ".new";
    std::filesystem::remove_all(fresh);
    if (!CopyContents(folder, fresh / "made")) {
        return false;
    }
    WriteFileBytes((fresh / "made-of.txt").string(), madeOf);
    std::filesystem::remove_all(kept);
    std::filesystem::rename(fresh, kept);
    return true;
}

} // namespace zyn::test
