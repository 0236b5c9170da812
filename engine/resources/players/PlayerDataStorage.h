#pragma once

#include "engine/runtime/Exception.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlFactory.h"

#include <map>
#include <string>
#include <vector>

namespace zyn {

class Player;
class XmlNode;

// How a document was obtained when damage is recovered from instead of thrown.
enum class e_PlayerDataLoad : int {
    Loaded = 0,
    // No document of that name: an empty one stands in.
    Missing = 1,
    // The file could not be read (a system error): it is kept as it is, and an empty
    // document stands in for this run.
    Unreadable = 2,
    // The file was read but is not a player document: it was moved aside to its file name
    // followed by ".bad", and an empty document stands in.
    Damaged = 3,
};

// The folder of one player's named XML documents: user data folder/player id/NAME.dat.
// A document is plain XML, or, while player data compression is on, "zynpd", the version
// byte 1, the XML length (32-bit little-endian) and the zlib-compressed XML. Loading accepts
// both forms. Every save replaces the file whole or not at all.
//
// Document names become file names, so a name that holds "/", "\" or ".." is refused with
// an Exception: no document lies outside the player's folder.
class PlayerDataStorage {
public:
    // The longest document read, in either form: that of every document.
    static constexpr unsigned c_DocumentLimit = XmlFactory::c_MaxBytes;

    explicit PlayerDataStorage(Player & player);
    PlayerDataStorage(const PlayerDataStorage &) = delete;
    PlayerDataStorage & operator=(const PlayerDataStorage &) = delete;

    std::string GetDataDirectory() const;
    std::string GetDataFilePath(const std::string & name) const;

    bool IsExist(const std::string & name) const;
    // Throws when the document's file is there but cannot be opened
    // (SafeFileSaver::CheckReadable), or is no regular file (CheckRegularFile). Such a file is
    // never replaced, moved or removed here. A document is read and written again and again in
    // a run (its language, its settings at the start and at every store): the first refusal
    // of a file for a reason writes its record, and later ones for the same reason throw a
    // copy of it, which writes none, so that the file is said once.
    void CheckReadable(const std::string & name) const;
    // Why CheckReadable refuses the document's file, as the words that follow its name
    // (SafeFileSaver::WhyUnreadable); empty where it would not. Asking writes no record.
    std::string WhyUnopenable(const std::string & name) const;
    // The player's folder, or the folder above it, that is there but cannot be entered or is
    // no folder, and why (zyn::FindBlockedFolder): the documents can then neither be read nor
    // be known to be there. Empty when there is none (a missing folder only means that
    // nothing was saved yet).
    std::string FindBlockedFolder(std::string & reason) const;
    // Whether a save can create or replace documents: the player's folder, or the nearest
    // folder above it that is there, can be written and entered.
    bool IsWritable() const;
    // Throws when the file is missing, cannot be read or is not a player document.
    void Load(const std::string & name, RefCounterPtr<XmlNode> & root) const;
    // The document, or an empty one whose root element is named like the document when
    // there is none; throws when the file exists but cannot be loaded.
    void LoadOrCreate(const std::string & name, RefCounterPtr<XmlNode> & root) const;
    // Never throws for a missing, unreadable or damaged document: root becomes an empty
    // document whose root element is named like the document (see e_PlayerDataLoad).
    e_PlayerDataLoad LoadOrRecover(const std::string & name, RefCounterPtr<XmlNode> & root) const;
    // root must be a root node. Creates the player folder when needed.
    void Save(XmlNode & root, const std::string & name);
    // A missing document is no error.
    void Remove(const std::string & name);
    // When from exists, it replaces to; otherwise nothing happens. Neither may be a file
    // that cannot be opened.
    void Rename(const std::string & from, const std::string & to);
    // Deletes the player folder with everything in it; links inside are removed, never
    // followed.
    void RemoveAll();

    // The XML of a document file's bytes in either form; the name goes into error texts.
    static void ParseDocument(const std::vector<unsigned char> & bytes, const std::string & name,
        RefCounterPtr<XmlNode> & root);
    // The bytes of a document file in the compressed form.
    static void CompressDocument(const XmlNode & root, std::vector<unsigned char> & bytes);

private:
    Player * m_pPlayer;
    // The refusal of each document whose file could not be opened, as CheckReadable said it.
    mutable std::map<std::string, Exception> m_Refused;
};

// Throws when the folder resolves to the root folder, to the user's home folder or to a
// folder that holds it: a tree that must never be deleted whole.
void CheckRemovableFolder(const std::string & path);

// Throws, as SafeFileSaver::CheckReadable does, when something other than a regular file (a
// folder, a FIFO, a device, a symbolic link, dangling or not) is at path, the link itself
// looked at, also where the data home is not held: it holds no document of the game, and a
// reader, a save or a rotation that took it for one would hang on it, fail on it for ever, or
// delete it.
void CheckRegularFile(const std::string & path);
// Why CheckRegularFile throws, as the words that follow the file's name; empty where it would not.
std::string WhyNoRegularFile(const std::string & path);
// Why the file at path cannot be opened as a document (SafeFileSaver::WhyUnreadable, else
// WhyNoRegularFile), as the words that follow its name; empty where it can. Asking writes no
// record.
std::string WhyUnopenableFile(const std::string & path);

// The folder at path, or the highest folder above it, that is there but cannot be entered
// (its rights, a loop of links), or the entry on the way that is no folder (a FIFO or a file
// in its place, a link that leads nowhere), and why. Empty when the folder can be entered or
// is merely not made yet.
std::string FindBlockedFolder(const std::string & path, std::string & reason);

// Who owns a file and what its rights are, as a player's file manager shows them: the
// owner's user name and the rights "rw-------"; false when the file cannot be looked at.
bool GetFileAccess(const std::string & path, std::string & owner, std::string & rights);
// The same in a phrase, "owner root, rights rw-------"; empty when the file cannot be looked at.
std::string DescribeFileAccess(const std::string & path);
// The name of the user the game runs as.
std::string CurrentUserName();

} // namespace zyn
