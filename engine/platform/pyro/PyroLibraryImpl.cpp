/*
 * Implements the library entry points. A pyro file is read whole into memory, parsed by
 * ReadPyroFile and wrapped in a PyroFileImpl bound to the device given to Init. Paths are opened
 * with stdio and read through the same IPyroFileIO route as streams the program supplies.
 */
#include "engine/platform/pyro/PyroFileFormat.h"
#include "engine/platform/pyro/PyroFileImpl.h"
#include "engine/platform/pyro/PyroParticles.h"

#include <cstdio>
#include <memory>

namespace PyroParticles {

namespace {

constexpr int c_ReadChunk = 65536;

// Owns the FILE and closes it on destruction, so the stack object in LoadPyroFile(path) closes the
// file whether loading returns or throws.
class StdioFileIO : public IPyroFileIO {
public:
    explicit StdioFileIO(std::FILE * file) : m_pFile(file) {}
    ~StdioFileIO() override { std::fclose(m_pFile); }
    int Read(void * buffer, int n) override
    {
        return n <= 0 ? 0 : static_cast<int>(std::fread(buffer, 1, static_cast<std::size_t>(n), m_pFile));
    }
    int Seek(int offset, int origin) override
    {
        // Any origin other than current or end is taken as the beginning; the fseek result is not
        // checked, and the answer is whatever Tell reports.
        const int whence = origin == c_SeekCurrent ? SEEK_CUR : origin == c_SeekEnd ? SEEK_END : SEEK_SET;
        std::fseek(m_pFile, offset, whence);
        return Tell();
    }
    int Tell() override { return static_cast<int>(std::ftell(m_pFile)); }

private:
    std::FILE * m_pFile;
};

class PyroLibraryImpl : public CPyroParticleLibrary {
public:
    IPyroFile * LoadPyroFile(IPyroFileIO & file) override
    {
        std::vector<unsigned char> bytes;
        if (!file.ReadAll(bytes)) {
            throw CPyroException("Invalid or corrupted .pyro file (cannot be read)");
        }
        PyroFileDesc desc;
        ReadPyroFile(bytes, desc);
        // The file gets the device as it is at this moment, so Init must come before loading for
        // textures to be made; a later Done does not reach files already loaded.
        return new PyroFileImpl(std::move(desc), m_pDevice);
    }

    IPyroFile * LoadPyroFile(const char * path) override
    {
        std::FILE * opened = std::fopen(path, "rb");
        if (!opened) {
            throw CPyroException(std::string("Unable to open .pyro file '") + path + "'");
        }
        StdioFileIO file(opened);
        return LoadPyroFile(file);
    }

    void Init(PyroGraphics::IDevice & device) override { m_pDevice = &device; }
    void Done() override { m_pDevice = nullptr; }

private:
    PyroGraphics::IDevice * m_pDevice = nullptr;
};

} // namespace

bool IPyroFileIO::ReadAll(std::vector<unsigned char> & bytes)
{
    bytes.clear();
    for (;;) {
        const std::size_t used = bytes.size();
        bytes.resize(used + c_ReadChunk);
        const int read = Read(bytes.data() + used, c_ReadChunk);
        bytes.resize(used + (read > 0 ? static_cast<std::size_t>(read) : 0));
        if (read <= 0) {
            return true;
        }
    }
}

CPyroParticleLibrary * CreateParticleLibrary()
{
    return new PyroLibraryImpl();
}

void DestroyParticleLibrary(CPyroParticleLibrary * library)
{
    // Deletes through the virtual destructor, so a library from CreateParticleLibrary is destroyed
    // as a PyroLibraryImpl.
    delete library;
}

} // namespace PyroParticles
