/*
 * Keeps a player's documents as "<name>.dat" files in the player's folder under the manager's data
 * directory. A file is either plain XML or a compressed form: the magic, a version byte, a
 * little-endian unpacked length and deflate data. Loading reads the file's bytes, capped just past
 * the document limit, and ParseDocument tells the forms apart by the magic. Load throws on any
 * failure and LoadOrCreate gives an empty root for a missing file; LoadOrRecover sorts failures
 * into missing, unreadable and damaged, and sets damaged files aside. The free functions examine
 * the folders around the data: what blocks them, what may be deleted, and who owns an entry with
 * what rights.
 */
#include "engine/resources/players/PlayerDataStorage.h"

#include "engine/resources/players/Player.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/DataHomeFolder.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/GuidFactory.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/SafeFileSaver.h"
#include "engine/runtime/StreamError.h"
#include "engine/runtime/UserAccount.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/ZlibInputStream.h"
#include "engine/runtime/ZlibStreamFactory.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace zyn {
namespace {

const unsigned char c_Magic[5] = {'z', 'y', 'n', 'p', 'd'};
constexpr unsigned char c_Version = 1;
// Deflate cannot expand data by more than this factor, so a longer stated length is a lie.
constexpr std::uint64_t c_MaxInflateRatio = 1032;

void CheckDocumentName(const std::string & name)
{
    // Names with a slash, a backslash or ".." anywhere (even "a..b") are refused, so a document
    // path cannot leave the player's folder.
    if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
        ExceptionStream() << "Invalid player data name \"" << name << "\"." << ExceptionStreamEnd;
    }
}

void CheckDocumentLength(std::uint64_t length, const std::string & name)
{
    if (length > PlayerDataStorage::c_DocumentLimit) {
        ExceptionStream() << "Damaged player data \"" << name << "\": it is longer than the "
                          << PlayerDataStorage::c_DocumentLimit << " bytes a document may hold." << ExceptionStreamEnd;
    }
}

// The file's bytes; every failure here is one of the system, not of the document.
void ReadDocumentFile(const std::string & path, std::vector<unsigned char> & bytes)
{
    CheckRegularFile(path);
    RefCounterPtr<InputRandomAccessStream> stream;
    FileSystem::Instance().OpenInputStream(path, stream);
    // One byte past the limit is enough for ParseDocument to refuse the document.
    const auto size = static_cast<unsigned>(std::min<std::uint64_t>(stream->GetSize(), PlayerDataStorage::c_DocumentLimit + 1u));
    // Example: a file of the limit plus 5 bytes is read as the limit plus 1, which ParseDocument's
    // length check refuses, and a huge file is never read whole.
    stream->ReadBytes(size, bytes);
}

void ParseCompressed(InputRandomAccessStream & stream, const std::string & name, RefCounterPtr<XmlNode> & root)
{
    const unsigned char version = stream.ReadByte();
    if (version != c_Version) {
        ExceptionStream() << "Unsupported player data format version \"" << name << "\". Version="
                          << static_cast<unsigned>(version) << "." << ExceptionStreamEnd;
    }
    unsigned char field[4];
    stream.Read(field, sizeof(field));
    // The top byte is made unsigned before its shift, so a value of 0x80 or more does not shift
    // into the sign bit of an int.
    const unsigned length = field[0] | (field[1] << 8) | (field[2] << 16) | (static_cast<unsigned>(field[3]) << 24);
    // What follows the length field is deflate data; 10 such bytes allow a stated length of at
    // most 10320.
    const std::uint64_t packed = stream.GetSize() - stream.GetPosition();
    if (length > packed * c_MaxInflateRatio) {
        ExceptionStream() << "Damaged player data \"" << name << "\": the length " << length
                          << " does not fit the file." << ExceptionStreamEnd;
    }
    // Both checks run before an inflating stream and a buffer of that length are made.
    CheckDocumentLength(length, name);
    RefCounterPtr<impl::ZlibInputStream> inflated(new impl::ZlibInputStream(stream, length));
    std::vector<unsigned char> text;
    inflated->ReadBytes(length, text);
    inflated->ReadEnd();
    // The XML is parsed from memory under the inflated stream's name.
    RefCounterPtr<MemoryInputStream> plain(new MemoryInputStream(text.data(), length, inflated->GetName()));
    XmlFactory::LoadFromStream(*plain, root);
}

std::string ParentFolder(const std::string & path)
{
    const std::size_t slash = path.find_last_of('/');
    // "a/b/c" gives "a/b", "/a" gives "/" and "a" gives "."; "/" and "." give themselves, which is
    // where the upward walks stop.
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The entry on the way to a folder that is missing, or that is no folder, when the entry is
// there and no folder either (a FIFO or a file in its place, a link that leads nowhere, as to
// a disk that is not mounted): its path and why. Empty when the way ends at a folder, that is
// when the folder is merely not made yet.
std::string FindNonFolder(const std::string & path, std::string & reason)
{
    std::string entry = path;
    DataHomeFolder::Entry found;
    // Climbs until an entry exists; reaching "/" or "." without finding one gives an empty result.
    while (!DataHomeFolder::Examine(entry, found)) {
        if (entry == ParentFolder(entry)) {
            return std::string();
        }
        entry = ParentFolder(entry);
    }
    if (found.kind == DataHomeFolder::e_Kind::Folder) {
        return std::string();
    }
    // A link gets its own explanation; every other kind is named by its description.
    reason = found.kind == DataHomeFolder::e_Kind::Link
                 ? DataHomeFolder::ExplainLink(entry)
                 : std::string("It is ") + DataHomeFolder::DescribeKind(found.kind) + ", not a folder.";
    return entry;
}

} // namespace

PlayerDataStorage::PlayerDataStorage(Player & player) : m_pPlayer(&player)
{
}

std::string PlayerDataStorage::GetDataDirectory() const
{
    return PlayerManager::Instance().GetDataDirectory() + "/" + m_pPlayer->GetFolderName();
}

std::string PlayerDataStorage::GetDataFilePath(const std::string & name) const
{
    CheckDocumentName(name);
    return GetDataDirectory() + "/" + name + ".dat";
}

bool PlayerDataStorage::IsExist(const std::string & name) const
{
    return FileSystem::Instance().IsExist(GetDataFilePath(name));
}

void PlayerDataStorage::CheckReadable(const std::string & name) const
{
    const std::string why = WhyUnopenable(name);
    if (why.empty()) {
        return;
    }
    const std::string path = GetDataFilePath(name);
    const auto refused = m_Refused.find(name);
    // If the refusal text matches the stored one, the stored exception is rethrown instead of a
    // new one. A changed reason goes through ThrowUnreadable again and replaces the stored
    // exception.
    if (refused != m_Refused.end() && refused->second.GetErrorMessage() == SafeFileSaver::UnreadableText(path, why)) {
        throw refused->second;
    }
    try {
        SafeFileSaver::ThrowUnreadable(path, why);
    } catch (const Exception & failure) {
        m_Refused.insert_or_assign(name, failure);
        throw;
    }
}

std::string PlayerDataStorage::WhyUnopenable(const std::string & name) const
{
    return WhyUnopenableFile(GetDataFilePath(name));
}

std::string PlayerDataStorage::FindBlockedFolder(std::string & reason) const
{
    return zyn::FindBlockedFolder(GetDataDirectory(), reason);
}

bool PlayerDataStorage::IsWritable() const
{
    std::string folder = GetDataDirectory();
    // errno is read right after a failed check. Only a missing folder (ENOENT) moves the test up,
    // so a folder not made yet is judged by its nearest existing parent; the walk stops at "/" or
    // ".".
    while (!DataHomeFolder::MaySearchAndWrite(folder) && errno == ENOENT && folder != ParentFolder(folder)) {
        folder = ParentFolder(folder);
    }
    return DataHomeFolder::MaySearchAndWrite(folder);
}

void PlayerDataStorage::Load(const std::string & name, RefCounterPtr<XmlNode> & root) const
{
    // The readability check comes first, so an entry that cannot be opened throws its own reason
    // before any read.
    CheckReadable(name);
    const std::string path = GetDataFilePath(name);
    std::vector<unsigned char> bytes;
    ReadDocumentFile(path, bytes);
    ParseDocument(bytes, path, root);
}

void PlayerDataStorage::LoadOrCreate(const std::string & name, RefCounterPtr<XmlNode> & root) const
{
    if (IsExist(name)) {
        Load(name, root);
    } else {
        XmlFactory::CreateNewRoot(name, root);
    }
}

e_PlayerDataLoad PlayerDataStorage::LoadOrRecover(const std::string & name, RefCounterPtr<XmlNode> & root) const
{
    const std::string path = GetDataFilePath(name);
    // The empty root is made first, so every early return leaves the caller a usable document.
    XmlFactory::CreateNewRoot(name, root);
    if (!FileSystem::Instance().IsExist(path)) {
        return e_PlayerDataLoad::Missing;
    }
    try {
        CheckReadable(name);
    } catch (const Exception &) {
        // Said as what it is, once in the run, by the check.
        return e_PlayerDataLoad::Unreadable;
    }
    std::vector<unsigned char> bytes;
    try {
        ReadDocumentFile(path, bytes);
    } catch (const Exception & e) {
        WriteFrameworkRecord(e_LogRecord::Error, "Player data \"" + path +
                                                     "\" could not be read; defaults are used for this run. " +
                                                     e.GetErrorMessage());
        return e_PlayerDataLoad::Unreadable;
    }
    try {
        ParseDocument(bytes, path, root);
        return e_PlayerDataLoad::Loaded;
    } catch (const Exception & e) {
        // Parsing may have left part of a tree in root, so it is replaced by an empty one.
        XmlFactory::CreateNewRoot(name, root);
        const std::string aside = path + ".bad";
        WriteFrameworkRecord(e_LogRecord::Error,
            "Player data \"" + path + "\" is damaged and is moved to \"" + aside + "\". " + e.GetErrorMessage());
        try {
            // Any older ".bad" file is removed first, so the move has a free target.
            FileSystem::Instance().RemoveFile(aside);
            FileSystem::Instance().Move(path, aside);
        } catch (const Exception &) {
            // The failure is logged; the damaged file stays where it is.
        }
        // Damaged is returned whether or not the move succeeded.
        return e_PlayerDataLoad::Damaged;
    }
}

void PlayerDataStorage::Save(XmlNode & root, const std::string & name)
{
    // An existing entry that cannot be opened is not written over; the check throws first.
    CheckReadable(name);
    const std::string path = GetDataFilePath(name);
    // The folder is made before either way of writing.
    FileSystem::Instance().CreateFolder(GetDataDirectory());
    if (!PlayerManager::Instance().GetDataCompression()) {
        XmlFactory::SaveToFile(path, root);
        return;
    }
    std::vector<unsigned char> bytes;
    CompressDocument(root, bytes);
    // The compressed bytes are built in memory first and handed to SafeFileSaver in one write.
    SafeFileSaver::Save(path, [&bytes](OutputRandomAccessStream & out) { out.WriteBytes(bytes); });
}

void PlayerDataStorage::Remove(const std::string & name)
{
    const std::string path = GetDataFilePath(name);
    SafeFileSaver::CheckReadable(path);
    FileSystem::Instance().RemoveFile(path);
}

void PlayerDataStorage::Rename(const std::string & from, const std::string & to)
{
    const std::string source = GetDataFilePath(from);
    const std::string target = GetDataFilePath(to);
    FileSystem & fileSystem = FileSystem::Instance();
    // A missing source leaves the target untouched.
    if (!fileSystem.IsExist(source)) {
        return;
    }
    SafeFileSaver::CheckReadable(source);
    SafeFileSaver::CheckReadable(target);
    // Both paths are checked before the target is removed and the source is moved onto its name.
    fileSystem.RemoveFile(target);
    fileSystem.Move(source, target);
}

void PlayerDataStorage::RemoveAll()
{
    const std::string folder = GetDataDirectory();
    // Throws before anything is removed when the folder resolves to one holding the user's files.
    CheckRemovableFolder(folder);
    FileSystem::Instance().RemoveFolder(folder);
}

void PlayerDataStorage::ParseDocument(const std::vector<unsigned char> & bytes, const std::string & name,
    RefCounterPtr<XmlNode> & root)
{
    // The length check comes first, so either form above the limit is refused.
    CheckDocumentLength(bytes.size(), name);
    // Counted: the inflating stream holds a reference to its source.
    RefCounterPtr<MemoryInputStream> stream(
        new MemoryInputStream(bytes.data(), static_cast<unsigned>(bytes.size()), name));
    // Anything that does not start with the five magic bytes, a file shorter than them included,
    // is parsed as plain XML from its first byte.
    if (bytes.size() < sizeof(c_Magic) || std::memcmp(bytes.data(), c_Magic, sizeof(c_Magic)) != 0) {
        XmlFactory::LoadFromStream(*stream, root);
        return;
    }
    // The stream is placed just after the magic, where ParseCompressed expects the version byte.
    stream->SetPosition(sizeof(c_Magic), RandomAccessOrigin::Begin);
    ParseCompressed(*stream, name, root);
}

void PlayerDataStorage::CompressDocument(const XmlNode & root, std::vector<unsigned char> & bytes)
{
    RefCounterPtr<MemoryOutputStream> text(new MemoryOutputStream());
    XmlFactory::SaveToStream(*text, root);
    // The plain text's length is written ahead of the deflate data, so a reader can check it and
    // size its buffer.
    const unsigned length = text->GetSize();
    // Counted: the deflating stream holds a reference to its target.
    RefCounterPtr<MemoryOutputStream> packed(new MemoryOutputStream());
    packed->Write(c_Magic, sizeof(c_Magic));
    packed->WriteByte(c_Version);
    // Little-endian, low byte first: 0x00012345 is written as 45 23 01 00, just as ParseCompressed
    // reassembles it.
    for (int shift = 0; shift < 32; shift += 8) {
        packed->WriteByte(static_cast<unsigned char>(length >> shift));
    }
    RefCounterPtr<OutputStream> deflating;
    ZlibStreamFactory::CreateOutputStream(*packed, deflating);
    deflating->WriteBytes(text->GetData());
    deflating->Finish();
    // The packed bytes are copied only after Finish.
    bytes = packed->GetData();
}

void CheckRemovableFolder(const std::string & path)
{
    DataHomeFolder::Entry entry;
    if (!DataHomeFolder::Examine(path, entry) || entry.kind == DataHomeFolder::e_Kind::Link) {
        // Nothing there, or a link, which is removed without following it.
        return;
    }
    // Both paths are resolved through links, so one place reached by two spellings still compares
    // equal.
    const std::string folder = ResolveLinks(path);
    const std::string home = ResolveLinks(UserAccount::GetHomeFolder());
    // A folder that cannot be resolved is refused as well: it cannot be shown to be safe.
    const bool holdsHome = !home.empty() && (home == folder || home.rfind(folder + "/", 0) == 0);
    // An empty resolution, the root, or a folder that is home or above it is refused. Folder
    // "/home" with home "/home/u" is refused, but folder "/home/u" with home "/home/user" is not,
    // since the test is against "/home/u/".
    if (folder.empty() || folder == "/" || holdsHome) {
        ExceptionStream() << "Refusing to delete the folder \"" << path << "\": it resolves to \"" << folder
                          << "\", which holds the user's own files." << ExceptionStreamEnd;
    }
}

void CheckRegularFile(const std::string & path)
{
    const std::string why = WhyNoRegularFile(path);
    if (!why.empty()) {
        SafeFileSaver::ThrowUnreadable(path, why);
    }
}

std::string WhyNoRegularFile(const std::string & path)
{
    DataHomeFolder::Entry entry;
    // A missing entry and a regular file both give an empty reason; only something else in the
    // file's place gives a message.
    if (!DataHomeFolder::Examine(path, entry) || entry.kind == DataHomeFolder::e_Kind::File) {
        return std::string();
    }
    return std::string(" cannot be opened: It is ") + DataHomeFolder::DescribeKind(entry.kind) + ", not a file. It is kept as it is.";
}

std::string WhyUnopenableFile(const std::string & path)
{
    const std::string why = SafeFileSaver::WhyUnreadable(path);
    // SafeFileSaver's reason takes precedence; the kind of the entry is asked only when it gives
    // none.
    return why.empty() ? WhyNoRegularFile(path) : why;
}

std::string FindBlockedFolder(const std::string & path, std::string & reason)
{
    // What is no folder is said as what it is, before the rights it has (a FIFO cannot be
    // entered either); a link is no folder of the data home, whatever it leads to.
    const std::string nonFolder = FindNonFolder(path, reason);
    if (!nonFolder.empty()) {
        return nonFolder;
    }
    if (DataHomeFolder::MaySearch(path)) {
        return std::string();
    }
    // errno is saved at once, because the MaySearch calls below set it again.
    const int error = errno;
    // A missing folder is not blocked; it is merely not made yet.
    if (error == ENOENT) {
        return std::string();
    }
    // The block is the highest folder that cannot be entered: below it nothing can even be
    // looked at.
    std::string blocked = path;
    // Trace: "/a/b/c" fails with EACCES, "/a/b" fails the same way and becomes the block, and "/a"
    // may be searched, so "/a/b" is returned. A different error further up also ends the climb.
    for (std::string parent = ParentFolder(blocked); parent != blocked; parent = ParentFolder(blocked)) {
        if (DataHomeFolder::MaySearch(parent) || errno != error) {
            break;
        }
        blocked = parent;
    }
    reason = impl::SystemErrorText(error);
    return blocked;
}

bool GetFileAccess(const std::string & path, std::string & owner, std::string & rights)
{
    DataHomeFolder::Entry entry;
    if (!DataHomeFolder::Examine(path, entry)) {
        return false;
    }
    const char letters[] = "rwxrwxrwx";
    rights.clear();
    for (int bit = 0; bit < 9; ++bit) {
        // Bit i tests 0400 >> i, from the owner's read bit down to others' execute; rights 0750
        // give "rwxr-x---".
        rights += (entry.rights & (0400u >> bit)) != 0 ? letters[bit] : '-';
    }
    owner = UserAccount::GetNameOf(entry.owner);
    return true;
}

std::string DescribeFileAccess(const std::string & path)
{
    std::string owner;
    std::string rights;
    // Empty when the entry cannot be examined.
    return GetFileAccess(path, owner, rights) ? "owner " + owner + ", rights " + rights : std::string();
}

std::string CurrentUserName()
{
    return UserAccount::GetName();
}

} // namespace zyn
