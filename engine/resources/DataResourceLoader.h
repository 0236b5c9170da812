#pragma once

#include "engine/resources/LooseFileFinder.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/resources/packages/DataPackageReader.h"
#include "engine/runtime/InputStream.h"
#include "engine/runtime/Mutex.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/runtime/RandomAccessStream.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <map>
#include <string>

namespace zyn {

// Turns a resource locator into a stream: a loose file of the data tree "GameData" wins over
// a record of the data package named after the locator's first segment.
class DataResourceLoader {
public:
    DataResourceLoader(const std::string & languageId, const std::string & dataDirectory);
    DataResourceLoader(const DataResourceLoader &) = delete;
    DataResourceLoader & operator=(const DataResourceLoader &) = delete;

    const std::string & GetLanguageId() const { return m_LanguageId; }
    void SetLanguageId(const std::string & languageId) { m_LanguageId = languageId; }

    // False when neither a loose file nor a package record exists. A broken package and a
    // file that cannot be opened throw.
    bool OpenDataStream(const ResourceLocator & locator, RefCounterPtr<InputStream> & out) const;
    // The same lookup; any Exception gives false.
    bool IsExisting(const ResourceLocator & locator) const;
    // Kinds that packages may compress never have random access, loose or packed: they throw
    // "Stream has no random access".
    bool OpenRandomAccessDataStream(const ResourceLocator & locator,
                                    RefCounterPtr<InputRandomAccessStream> & out) const;

    // The data directory followed by "/GameData".
    std::string GetRawDataDirectory() const;
    std::string GetPackedDataDirectory() const { return m_DataDirectory; }
    // The loose file the lookup would open for the platform, or "". `used`, when given,
    // receives the variant of the locator that was resolved.
    std::string GetRawDataFilePath(const ResourceLocator & locator, e_Platform platform,
                                   ResourceLocator * used = nullptr) const;

    // Computed once per process from "res_version.txt" (in "GameData", then in the data
    // directory) or else the largest resource version of the packages; 0 when nothing gives one.
    std::uint32_t GetResourceVersion() const;
    // The content of a resource version file: after white space, a decimal number that fits
    // 32 bits; false for anything else.
    static bool ParseResourceVersion(const std::string & text, std::uint32_t & version);

private:
    bool OpenRawDataStream(const ResourceLocator & locator, RefCounterPtr<InputStream> & out) const;
    bool OpenPackedDataStream(const ResourceLocator & locator, RefCounterPtr<InputStream> & out) const;
    std::string GetRawDataFilePathImpl(const ResourceLocator & locator) const;
    bool GetRawDataResourceVersion(std::uint32_t & version, bool inDataDirectory) const;
    bool GetPackedDataResourceVersion(std::uint32_t & version) const;

    std::string m_LanguageId;
    std::string m_DataDirectory;
    mutable std::map<std::string, RefCounterPtr<impl::DataPackageReader>> m_Packages;
    mutable Mutex m_Mutex;
    mutable impl::LooseFileFinder m_LooseFiles;
};

} // namespace zyn
