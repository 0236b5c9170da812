#pragma once

#include "engine/platform/pyro/PyroGraphics.h"

#include <cstddef>
#include <string>
#include <vector>

// The particle kit for "pyro" effect files (the format is described in
// docs/particle-effects.md): it reads a file through IPyroFileIO, simulates its emitters
// deterministically and draws them through a PyroGraphics::IDevice.
namespace PyroParticles {

// The only version of the format the kit reads.
constexpr unsigned c_PyroVersion = 0x24000;

class CPyroException : public std::exception {
public:
    explicit CPyroException(std::string message) : m_Message(std::move(message)) {}
    const char * what() const noexcept override { return m_Message.c_str(); }
    const std::string & GetMessage() const { return m_Message; }

private:
    std::string m_Message;
};

namespace PyroGraphics {
class CGraphicsException : public CPyroException {
public:
    using CPyroException::CPyroException;
};
} // namespace PyroGraphics

// Origins of Seek.
constexpr int c_SeekBegin = 0;
constexpr int c_SeekCurrent = 1;
constexpr int c_SeekEnd = 2;

class IPyroFileIO {
public:
    virtual ~IPyroFileIO() = default;
    // Up to n bytes; the number read, 0 at the end or on failure.
    virtual int Read(void * buffer, int n) = 0;
    // Reads the whole rest of the file.
    virtual bool ReadAll(std::vector<unsigned char> & bytes);
    // Moves and answers the new position.
    virtual int Seek(int offset, int origin) = 0;
    virtual int Tell() = 0;
};

// Turns a shape's embedded picture into RGBA8 pixels; false leaves the shape untextured.
class IPyroShapeDecoder {
public:
    virtual ~IPyroShapeDecoder() = default;
    virtual bool Decode(const std::vector<unsigned char> & encoded, std::vector<unsigned char> & rgba, int & width,
                        int & height) = 0;
};

class IPyroParticleEmitter {
public:
    virtual ~IPyroParticleEmitter() = default;
    virtual void Reset() = 0;
    virtual void Render() = 0;
    // Moves the emitter to (x, y, z) in its own units and lets it give birth while emit is set.
    virtual void Move(float time, float dt, float x, float y, float z, bool emit) = 0;
    // Ages and moves the particles.
    virtual void Prepare(float time, float dt) = 0;
    virtual void SetAirVector(float x, float y, float z) = 0;
    virtual void GetAirVector(float & x, float & y, float & z) const = 0;
    // Components from 0 to 1; larger values are taken as 1, smaller as 0.
    virtual void SetTintColor(float r, float g, float b, float a) = 0;
    virtual void GetTintColor(float & r, float & g, float & b, float & a) const = 0;
    // 1 while it has live particles.
    virtual int HasParticles() const = 0;
    virtual int GetNumParticles() const = 0;
    // Drawn units per unit of the emitter.
    virtual void SetScale(float scale) = 0;
    virtual float GetScale() const = 0;
    // Non-zero for an emitter that emits for ever.
    virtual int IsInfinite() const = 0;
};

class IPyroEmitterDesc {
public:
    virtual ~IPyroEmitterDesc() = default;
    virtual const char * GetName() const = 0;
};

class IPyroFile {
public:
    virtual ~IPyroFile() = default;
    // Decodes the shapes and makes their textures on the library's device.
    virtual void CreateTextures(IPyroShapeDecoder & decoder) = 0;
    virtual void DestroyTextures() = 0;
    // Throws CPyroException for an unknown name.
    virtual IPyroParticleEmitter * CreateEmitter(const char * name) = 0;
    virtual int GetNumEmitters() const = 0;
    // Null when index is out of range.
    virtual const IPyroEmitterDesc * GetFileEmitter(int index) const = 0;
    // What the kit cut down to the particle budget as it read the file ("line 3: ...").
    virtual const std::vector<std::string> & GetNotes() const = 0;
};

class CPyroParticleLibrary {
public:
    virtual ~CPyroParticleLibrary() = default;
    // Throw CPyroException for a file that is not a readable "pyro" file.
    virtual IPyroFile * LoadPyroFile(IPyroFileIO & file) = 0;
    virtual IPyroFile * LoadPyroFile(const char * path) = 0;
    virtual void Init(PyroGraphics::IDevice & device) = 0;
    virtual void Done() = 0;
};

CPyroParticleLibrary * CreateParticleLibrary();
void DestroyParticleLibrary(CPyroParticleLibrary * library);

} // namespace PyroParticles
