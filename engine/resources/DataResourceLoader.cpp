/*
 * Finds game data for a resource locator in two places: loose files under the data directory's
 * GameData folder, and records inside .pak packages in the data directory itself. Every lookup
 * first localizes the locator to the language, and a loose file wins over a packed record.
 * Packages are opened on first use and cached by lowercase name under m_Mutex. Platform-specific
 * locators try the current platform's variant first, then the platform-independent one. The
 * resource version is read once, from a res_version.txt or else from the package headers.
 */
#include "engine/resources/DataResourceLoader.h"

#include "engine/resources/packages/DataPackageFormat.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/RandomAccessStreamSentry.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <mutex>

namespace zyn {
namespace {

const char c_RawDataFolder[] = "GameData";
const char c_ResourceVersionFile[] = "res_version.txt";
const char c_PackageExtension[] = "pak";

// The last '.', '/' or '\' must be a dot, so "ui.v2/menu" counts as having no extension.
bool HasExtension(const std::string & path)
{
    const std::size_t last = path.find_last_of("./\\");
    return last != std::string::npos && path[last] == '.';
}

} // namespace

DataResourceLoader::DataResourceLoader(const std::string & languageId, const std::string & dataDirectory)
    : m_LanguageId(languageId), m_DataDirectory(dataDirectory)
{
}

bool DataResourceLoader::OpenDataStream(const ResourceLocator & locator, RefCounterPtr<InputStream> & out) const
{
    const ResourceLocator localized = locator.Localize(m_LanguageId);
    // Short-circuits, so packages are searched only when no loose file exists.
    return OpenRawDataStream(localized, out) || OpenPackedDataStream(localized, out);
}

bool DataResourceLoader::IsExisting(const ResourceLocator & locator) const
{
    // Existence is tested by actually opening the stream, and any Exception on the way, such as an
    // unreadable package, counts as absent.
    try {
        RefCounterPtr<InputStream> stream;
        return OpenDataStream(locator, stream);
    } catch (const Exception &) {
        return false;
    }
}

bool DataResourceLoader::OpenRandomAccessDataStream(const ResourceLocator & locator,
                                                    RefCounterPtr<InputRandomAccessStream> & out) const
{
    RefCounterPtr<InputStream> stream;
    if (!OpenDataStream(locator, stream)) {
        return false;
    }
    out = &InputRandomAccessStream::Cast(*stream);
    return true;
}

std::string DataResourceLoader::GetRawDataDirectory() const
{
    return m_DataDirectory + "/" + c_RawDataFolder;
}

std::string DataResourceLoader::GetRawDataFilePath(const ResourceLocator & locator, e_Platform platform,
                                                   ResourceLocator * used) const
{
    // used receives the locator variant the path belongs to, so callers can tell which platform
    // variant was taken.
    if (!locator.IsPlatformSpecific()) {
        if (used != nullptr) {
            *used = locator;
        }
        return GetRawDataFilePathImpl(locator);
    }
    ResourceLocator variant = locator.PlatformSpecific(platform);
    std::string path = GetRawDataFilePathImpl(variant);
    // The platform variant is missing, so the platform-independent one is tried; used then names
    // it even when it is missing too and the path stays empty.
    if (path.empty()) {
        variant = locator.PlatformIndepenent();
        path = GetRawDataFilePathImpl(variant);
    }
    if (used != nullptr) {
        *used = variant;
    }
    return path;
}

std::string DataResourceLoader::GetRawDataFilePathImpl(const ResourceLocator & locator) const
{
    const std::string & text = locator.GetLocatorString();
    if (locator.IsAbsolutePath()) {
        std::string path = text;
        // An absolute path without an extension gets the one FileSystem::FindExtension finds for
        // it. The result is empty if the final path is not a regular file.
        if (!HasExtension(path)) {
            const std::string extension = FileSystem::Instance().FindExtension(path, true, false);
            if (!extension.empty()) {
                path += "." + extension;
            }
        }
        return FileSystem::Instance().IsRegularFile(path) ? path : std::string();
    }
    // Relative locators are looked up under GameData, and an extension is searched for only when
    // the locator gives none.
    return m_LooseFiles.Find(GetRawDataDirectory(), text, !HasExtension(text));
}

bool DataResourceLoader::OpenRawDataStream(const ResourceLocator & locator, RefCounterPtr<InputStream> & out) const
{
    const std::string path = GetRawDataFilePath(locator, PlatformId(true));
    if (path.empty()) {
        return false;
    }
    RefCounterPtr<InputRandomAccessStream> file;
    FileSystem::Instance().OpenInputStream(path, file);
    // Types that may be compressed get the same sentry wrapper that uncompressed records of those
    // types get inside a package.
    if (impl::DataPackageRecord::CanBeCompressed(path)) {
        impl::RandomAccessStreamSentry::Create(*file, out);
    } else {
        out = file.Get();
    }
    return true;
}

bool DataResourceLoader::OpenPackedDataStream(const ResourceLocator & locator, RefCounterPtr<InputStream> & out) const
{
    // Absolute paths name files on disk and are never looked up in a package.
    if (locator.IsAbsolutePath()) {
        return false;
    }
    // Held across the lookup, the reader's creation and the record read, so two threads cannot
    // create a reader for the same package at once.
    MutexLock lock(m_Mutex);
    const std::string packageName = locator.GetPackageName();
    // Lowercased so that "Units" and "units" share one reader.
    const std::string key = CharConv::ToLower(packageName);
    auto found = m_Packages.find(key);
    if (found == m_Packages.end()) {
        // Not cached when missing, so that a package added later is found.
        const std::string path = m_LooseFiles.Find(m_DataDirectory, packageName + "." + c_PackageExtension, false);
        if (path.empty()) {
            return false;
        }
        // If the reader's constructor throws, nothing is cached and the next lookup tries again.
        found = m_Packages.emplace(key, new impl::DataPackageReader(path)).first;
    }
    const impl::DataPackageReader & package = *found->second;
    if (!locator.IsPlatformSpecific()) {
        return package.OpenRecordDataStream(locator.GetFilePath(), out);
    }
    // The current platform's record is tried first, then the platform-independent one.
    return package.OpenRecordDataStream(locator.PlatformSpecific(PlatformId(true)).GetFilePath(), out) ||
           package.OpenRecordDataStream(locator.PlatformIndepenent().GetFilePath(), out);
}

std::uint32_t DataResourceLoader::GetResourceVersion() const
{
    // These are function statics, so the version is computed once per process, by the first loader
    // to ask, and shared by every DataResourceLoader instance.
    static std::once_flag s_Once;
    static std::uint32_t s_Version = 0;
    std::call_once(s_Once, [this] {
        try {
            std::uint32_t version = 0;
            // Tried in order: GameData/res_version.txt, then res_version.txt directly in the data
            // directory, then the largest package header version. The version stays 0 when none of
            // them yields one.
            if (GetRawDataResourceVersion(version, false) || GetRawDataResourceVersion(version, true) ||
                GetPackedDataResourceVersion(version)) {
                s_Version = version;
            }
        } catch (const Exception &) {
            // Whatever was reached stands; the version is a hint, not a requirement.
        }
    });
    return s_Version;
}

bool DataResourceLoader::ParseResourceVersion(const std::string & text, std::uint32_t & version)
{
    // Accepts leading whitespace followed by a run of decimal digits, and ignores whatever comes
    // after. Example: " 42\n" gives 42, while "x1" and "" fail.
    std::size_t position = 0;
    while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) {
        ++position;
    }
    std::uint64_t value = 0;
    const std::size_t first = position;
    for (; position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])); ++position) {
        value = value * 10 + static_cast<unsigned>(text[position] - '0');
        // Checked after each digit while value is still at most 2^32-1, so the 64-bit value never
        // overflows; "4294967296" fails.
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return false;
        }
    }
    if (position == first) {
        return false;
    }
    version = static_cast<std::uint32_t>(value);
    return true;
}

bool DataResourceLoader::GetRawDataResourceVersion(std::uint32_t & version, bool inDataDirectory) const
{
    // false reads GameData/res_version.txt, and true reads the one directly in the data directory.
    const std::string folder = inDataDirectory ? m_DataDirectory : GetRawDataDirectory();
    const std::string path = m_LooseFiles.Find(folder, c_ResourceVersionFile, false);
    if (path.empty()) {
        return false;
    }
    RefCounterPtr<InputRandomAccessStream> file;
    FileSystem::Instance().OpenInputStream(path, file);
    std::string text;
    file->ReadAll(text);
    // The file is read whole, but only its leading number matters.
    return ParseResourceVersion(text, version);
}

bool DataResourceLoader::GetPackedDataResourceVersion(std::uint32_t & version) const
{
    RefCounterPtr<DirectoryEnumerator> enumerator;
    FileSystem::Instance().EnumerateFolder(m_DataDirectory, enumerator);
    RefCounterPtr<DirectoryEntry> entry;
    bool found = false;
    std::uint32_t largest = 0;
    // Only entries that are not folders and whose extension is pak, in any case, are opened, and
    // only their headers are read.
    while (enumerator->GetNext(entry)) {
        std::string extension;
        FilePath::SplitName(entry->m_Name, nullptr, &extension);
        if (entry->m_IsDirectory || CharConv::ToLower(extension) != c_PackageExtension) {
            continue;
        }
        try {
            RefCounterPtr<InputRandomAccessStream> file;
            FileSystem::Instance().OpenInputStream(entry->m_Path, file);
            // The largest version wins. Example: packages with versions 3 and 7 give 7, and a
            // package whose version is 0 still counts as found.
            largest = std::max(largest, impl::DataPackageFormat::ReadHeader(*file).m_ResourceVersion);
            found = true;
        } catch (const Exception &) {
            // One unreadable package does not hide the versions of the others.
        }
    }
    if (found) {
        version = largest;
    }
    return found;
}

} // namespace zyn
