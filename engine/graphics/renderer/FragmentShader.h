#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

// A back end's compiled form of a shader.
class CompiledShaderData : public virtual RefCounter {
};

// A pixel program as data: a Direct3D and an OpenGL source, and the compiled form a back
// end caches on it.
class FragmentShader : public virtual RefCounter {
public:
    FragmentShader(const std::string & dxSource, const std::string & glSource);

    const std::string & GetDXSourceCode() const { return m_DXSource; }
    const std::string & GetGLSourceCode() const { return m_GLSource; }
    // Null until a back end compiled the shader.
    CompiledShaderData * GetCompiledData() const { return m_pCompiled.Get(); }
    void SetCompiledData(CompiledShaderData & data) { m_pCompiled = &data; }

private:
    std::string m_DXSource;
    std::string m_GLSource;
    RefCounterPtr<CompiledShaderData> m_pCompiled;
};

} // namespace zyn
