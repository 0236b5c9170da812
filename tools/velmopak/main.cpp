// Packs a folder tree into a data package, lists a package, or unpacks one into a folder.
//   velmopak pack FOLDER PACKAGE
//   velmopak list PACKAGE
//   velmopak unpack PACKAGE FOLDER
//   velmopak --help | -h | --version
// Exit status 0 on success, 1 with a one-line error on failure, 2 on wrong usage.
#include "engine/resources/packages/DataPackageCompressor.h"
#include "engine/resources/packages/DataPackageExtractor.h"
#include "engine/resources/packages/DataPackageReader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkSingleton.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

using zyn::impl::DataPackageRecord;

const char c_Usage[] = "usage: velmopak pack FOLDER PACKAGE | list PACKAGE | unpack PACKAGE FOLDER\n"
                       "       velmopak --help | --version\n";
const char c_Help[] = "Packs a folder tree into a data package, lists a package, or unpacks one into a folder.\n"
                      "Hidden files and folders (names that begin with \".\") are not packed.\n"
                      "pack replaces PACKAGE; unpack replaces the files of FOLDER that the package holds,\n"
                      "but refuses a package that it would write through a symbolic link in FOLDER.\n"
                      "pack keys the package with the time of SOURCE_DATE_EPOCH when that is set, so that\n"
                      "packing the same tree again gives the same bytes.\n"
                      "Exit status: 0 on success, 1 on failure, 2 on wrong usage.\n";
const int c_Failure = 1;
const int c_WrongUsage = 2;

// Thrown for a command line that names no known command or the wrong number of operands.
struct UsageError {
    std::string m_Message;
};

// Shows the record being worked on in one line that is rewritten in place; only on a
// terminal, so that output sent to a file or pipe stays clean.
class ProgressLine : public zyn::impl::DataPackageCompressorEventSink,
                     public zyn::impl::DataPackageExtractorEventSink {
public:
    ProgressLine(const char * working, const char * done)
        : m_Working(working), m_DoneVerb(done), m_Enabled(isatty(STDOUT_FILENO) == 1)
    {
    }
    // Clears the line, so that an error that follows stands alone.
    ~ProgressLine() override
    {
        if (m_Enabled && m_Count > 0 && !m_Done) {
            std::printf("\r\033[K");
            std::fflush(stdout);
        }
    }

    void Done()
    {
        m_Done = true;
        if (m_Enabled) {
            std::printf("\r\033[K%s %u records\n", m_DoneVerb, m_Count);
        }
    }

    void OnRecordCompressing(const std::string & name, bool) override { Show(name); }
    void OnRecordExtracting(const std::string & name, bool) override { Show(name); }

private:
    void Show(const std::string & name)
    {
        ++m_Count;
        if (m_Enabled) {
            std::printf("\r\033[K%s %u: %s", m_Working, m_Count, name.c_str());
            std::fflush(stdout);
        }
    }

    const char * m_Working;
    const char * m_DoneVerb;
    bool m_Enabled;
    unsigned m_Count = 0;
    bool m_Done = false;
};

void List(const std::string & packagePath)
{
    zyn::RefCounterPtr<zyn::impl::DataPackageReader> package = new zyn::impl::DataPackageReader(packagePath);
    for (const DataPackageRecord & record : package->GetPackageRecordList()) {
        std::cout << record.m_Name << '\t' << record.m_StoredSize << '\t' << record.m_UnpackedSize << '\t'
                  << (record.m_Compressed ? "compressed" : "stored") << '\n';
    }
}

// SOURCE_DATE_EPOCH, the reproducible-builds convention, when it holds a number of seconds.
bool SourceDateEpoch(std::uint32_t & seconds)
{
    const char * text = std::getenv("SOURCE_DATE_EPOCH");
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char * end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0' || value > UINT32_MAX) {
        throw UsageError{"SOURCE_DATE_EPOCH is not a number of seconds: " + std::string(text)};
    }
    seconds = static_cast<std::uint32_t>(value);
    return true;
}

void Pack(const std::string & folder, const std::string & packagePath)
{
    ProgressLine progress("packing", "packed");
    zyn::impl::DataPackageCompressor compressor(folder, packagePath, &progress);
    std::uint32_t keyTime = 0;
    if (SourceDateEpoch(keyTime)) {
        compressor.Compress(0, keyTime);
    } else {
        compressor.Compress(0);
    }
    progress.Done();
}

void Unpack(const std::string & packagePath, const std::string & folder)
{
    ProgressLine progress("unpacking", "unpacked");
    zyn::impl::DataPackageExtractor(packagePath, folder, &progress).Extract();
    progress.Done();
}

void CheckOperands(const std::vector<std::string> & args, std::size_t count, const char * operands)
{
    if (args.size() != count + 1) {
        throw UsageError{args[0] + " takes " + operands};
    }
}

void Run(const std::vector<std::string> & args)
{
    if (args.empty()) {
        throw UsageError{"no command given"};
    }
    const std::string & command = args[0];
    if (command == "--help" || command == "-h") {
        std::cout << c_Usage << c_Help;
    } else if (command == "--version") {
        std::cout << "velmopak " << VELMO_VERSION << '\n';
    } else if (command == "pack") {
        CheckOperands(args, 2, "FOLDER PACKAGE");
        Pack(args[1], args[2]);
    } else if (command == "list") {
        CheckOperands(args, 1, "PACKAGE");
        List(args[1]);
    } else if (command == "unpack") {
        CheckOperands(args, 2, "PACKAGE FOLDER");
        Unpack(args[1], args[2]);
    } else {
        throw UsageError{(command[0] == '-' ? "unknown option \"" : "unknown command \"") + command + "\""};
    }
}

// Errors stay on one line whatever their text holds.
void ReportFailure(std::string message)
{
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::cout << std::flush;
    std::cerr << "velmopak: " << message << '\n';
}

int RunReporting(const std::vector<std::string> & args)
{
    try {
        Run(args);
        return 0;
    } catch (const UsageError & e) {
        ReportFailure(e.m_Message);
        std::cerr << c_Usage;
        return c_WrongUsage;
    } catch (const zyn::Exception & e) {
        ReportFailure(e.GetErrorMessage());
    } catch (const std::exception & e) {
        ReportFailure(e.what());
    } catch (...) {
        ReportFailure("unknown failure");
    }
    return c_Failure;
}

} // namespace

int main(int argc, char * argv[])
{
    const int result = RunReporting(std::vector<std::string>(argv + 1, argv + argc));
    zyn::FrameworkSingletonFactory::DeleteAllObjects();
    return result;
}
