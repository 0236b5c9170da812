/*
 * Unpacks a package in two passes. The first pass checks every record name, maps it to the file it
 * lands on, and checks for duplicates and for symbolic links below the folder. Only after that
 * does the second pass create folders and write records. Each record is copied from the reader's
 * record stream into a file saved by SafeFileSaver, and the copied length is compared with the
 * table's unpacked size.
 */
#include "engine/resources/packages/DataPackageExtractor.h"

#include "engine/platform/PlainFilePosix.h"
#include "engine/resources/packages/DataPackageReader.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/SafeFileSaver.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zyn::impl {
namespace {

const unsigned c_ExtractBufferSize = 64 * 1024;

// Calls the visitor with every part of the name between slashes, while it answers true.
template <typename Visitor>
bool EachPart(const std::string & name, Visitor visit)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        // For "a//b" the parts are "a", "" and "b". A trailing slash gives a final empty part.
        if (!visit(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start))) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
        start = slash + 1;
    }
}

bool IsSafeRecordName(const std::string & name)
{
    // The null byte is matched through a two-character string, because a plain literal would end
    // at it.
    if (name.empty() || name.front() == '/' || name.find_first_of(std::string("\\\0", 2)) != std::string::npos) {
        return false;
    }
    // Only a part that is exactly ".." is refused; "..." and "a..b" pass.
    return EachPart(name, [](const std::string & part) { return part != ".."; });
}

// The file a record is written to, below the folder: "." and empty parts lead nowhere, so
// "a/./b" and "a//b" are the file "a/b".
std::string FileOfRecord(const std::string & name)
{
    std::string file;
    EachPart(name, [&file](const std::string & part) {
        if (!part.empty() && part != ".") {
            file += (file.empty() ? "" : "/") + part;
        }
        return true;
    });
    return file;
}

} // namespace

DataPackageExtractor::DataPackageExtractor(const std::string & packagePath, const std::string & folder,
                                           DataPackageExtractorEventSink * sink)
    : m_PackagePath(packagePath), m_Folder(folder), m_pSink(sink)
{
}

void DataPackageExtractor::Extract()
{
    if (m_pSink != nullptr) {
        m_pSink->OnStructureReading();
    }
    RefCounterPtr<DataPackageReader> package = new DataPackageReader(m_PackagePath);
    // The reader refuses two records of one name; two spellings of one file ("a/./b" beside
    // "a/b") would have the second overwrite the first unseen.
    std::map<std::string, std::string> files;
    // Names are checked and mapped here, before the CreateFolder call below, so a refused package
    // leaves no folder behind.
    for (const DataPackageRecord & record : package->GetPackageRecordList()) {
        CheckRecordName(m_PackagePath, record.m_Name);
        // emplace keeps the first record of a file, and the later record is reported against it.
        const auto added = files.emplace(FileOfRecord(record.m_Name), record.m_Name);
        if (!added.second) {
            ExceptionStream() << "Data package has two records of one file \"" << m_PackagePath << "\". Record \""
                              << record.m_Name << "\" is the file of record \"" << added.first->second << "\"."
                              << zyn::ExceptionStreamEnd;
        }
    }
    // Link checks run over the distinct files, in sorted order of file path.
    for (const auto & file : files) {
        CheckNoLinkOnTheWay(file.first, file.second);
    }
    // Records are extracted in table order, not in the sorted order used above.
    FileSystem::Instance().CreateFolder(m_Folder);
    for (const DataPackageRecord & record : package->GetPackageRecordList()) {
        if (m_pSink != nullptr) {
            m_pSink->OnRecordExtracting(record.m_Name, record.m_Compressed);
        }
        ExtractRecord(*package, record);
    }
}

void DataPackageExtractor::CheckRecordName(const std::string & packagePath, const std::string & name)
{
    if (!IsSafeRecordName(name)) {
        ExceptionStream() << "Data package record name is unsafe \"" << packagePath << "\". Record \"" << name
                          << "\" would be written outside the target folder." << zyn::ExceptionStreamEnd;
    }
}

void DataPackageExtractor::CheckNoLinkOnTheWay(const std::string & file, const std::string & recordName) const
{
    std::string path = m_Folder;
    EachPart(file, [&](const std::string & part) {
        // Each prefix of the path is tested in turn, so a link anywhere on the way is found,
        // including at the file itself.
        path += "/" + part;
        if (PlainFilePosix::IsLink(path)) {
            ExceptionStream() << "Data package record cannot be unpacked \"" << m_PackagePath << "\". Record \""
                              << recordName << "\" would be written through the link \"" << path << "\"."
                              << zyn::ExceptionStreamEnd;
        }
        return true;
    });
}

void DataPackageExtractor::ExtractRecord(const DataPackageReader & package, const DataPackageRecord & record)
{
    const std::string target = m_Folder + "/" + record.m_Name;
    std::string folder;
    FilePath::SplitPath(target, &folder, nullptr);
    FileSystem::Instance().CreateFolder(folder);
    RefCounterPtr<InputStream> source;
    package.OpenRecordDataStream(record, source);
    SafeFileSaver::Save(target, [&](OutputRandomAccessStream & file) {
        std::vector<unsigned char> buffer(c_ExtractBufferSize);
        std::uint64_t copied = 0;
        unsigned read = 0;
        do {
            source->Read(buffer.data(), c_ExtractBufferSize, read);
            file.Write(buffer.data(), read);
            copied += read;
        } while (read == c_ExtractBufferSize);
        // A stream shorter or longer than the table's unpacked size is refused. By then its bytes
        // have already been written inside the saver's callback.
        if (copied != record.m_UnpackedSize) {
            ExceptionStream() << "Error reading stream \"" << source->GetName() << "\". Unexpected end of stream."
                              << zyn::ExceptionStreamEnd;
        }
    });
}

} // namespace zyn::impl
