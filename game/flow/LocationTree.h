#pragma once

#include "game/flow/LocationTreeEntry.h"

#include <map>
#include <string>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

// The location catalogue "xml/locations.xml" as a tree: its top level lists the boxes, the
// level below a box the box's levels. The document is loaded once and kept; every tree of it
// is built from that one.
class LocationTree {
public:
    static const char * const c_DefaultPath;

    LocationTree() : m_pRoot(new LocationTreeEntry) {}

    // An empty path reads the default catalogue. A missing document leaves the tree empty;
    // a document that does not parse, and an entry without "Name" or "Source" text, throw.
    // What the catalogue's schema finds (a StartLocation that names no entry, say) is logged
    // at the first load.
    void Load(const std::string & path);
    // For each name of the catalogue, the entry that keeps it: the one nearest the top of
    // the tree (a box's own level before one written inside another level), the first of
    // those in document order. Entries are counted in document order, each before its own.
    struct Kept {
        int depth;
        int entry;
        std::string where;
    };
    using KeptEntries = std::map<std::string, Kept>;
    static void ChooseEntries(const zyn::XmlNode & node, int depth, int & counted, KeptEntries & kept);
    // Appends an entry for every child element named exactly "Location", with its own
    // entries below it. An entry that does not keep its name is named in the log and left
    // out, with what it holds: a location is one box or one level, in one place.
    static void ReadEntries(const zyn::XmlNode & node, LocationTreeEntry::Children & out, const KeptEntries & kept,
                            int & counted);

    // An entry without name or source whose children are the top-level entries.
    const LocationTreeEntry & GetRoot() const { return *m_pRoot; }
    const std::string & GetStartLocationName() const { return m_StartLocationName; }

private:
    zyn::RefCounterPtr<LocationTreeEntry> m_pRoot;
    std::string m_StartLocationName;
};

// "StartLocation" of the catalogue's settings root "locations"; "" when absent.
std::string GetStartLocationName();
// The names of every entry of the default catalogue, each before its children, in document
// order; boxes included.
void ListLocationNames(std::vector<std::string> & names);

} // namespace TarnelCore
