// Packs a folder tree into a data package, lists a package, or unpacks one into a folder.
//   velmopak pack FOLDER PACKAGE
//   velmopak list PACKAGE
//   velmopak unpack PACKAGE FOLDER
// Exit status 0 on success, 1 with a one-line error otherwise.
#include "engine/resources/DataPackageCompressor.h"
#include "engine/resources/DataPackageExtractor.h"
#include "engine/resources/DataPackageReader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkSingleton.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

using zyn::impl::DataPackageRecord;

const char c_Usage[] = "usage: velmopak pack FOLDER PACKAGE | list PACKAGE | unpack PACKAGE FOLDER";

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

int Run(const std::vector<std::string> & args)
{
    if (args.size() == 3 && args[0] == "pack") {
        ProgressLine progress("packing", "packed");
        zyn::impl::DataPackageCompressor(args[1], args[2], &progress).Compress(0);
        progress.Done();
        return 0;
    }
    if (args.size() == 2 && args[0] == "list") {
        List(args[1]);
        return 0;
    }
    if (args.size() == 3 && args[0] == "unpack") {
        ProgressLine progress("unpacking", "unpacked");
        zyn::impl::DataPackageExtractor(args[1], args[2], &progress).Extract();
        progress.Done();
        return 0;
    }
    std::cerr << c_Usage << '\n';
    return 1;
}

} // namespace

int main(int argc, char * argv[])
{
    int result = 1;
    try {
        result = Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const zyn::Exception & e) {
        std::cout << std::flush;
        std::cerr << "velmopak: " << e.GetErrorMessage() << '\n';
    }
    zyn::FrameworkSingletonFactory::DeleteAllObjects();
    return result;
}
