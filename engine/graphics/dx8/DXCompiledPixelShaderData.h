#pragma once

#include "engine/graphics/renderer/FragmentShader.h"
#include "engine/platform/dx8/SoftwareDevice.h"

namespace zyn::impl {

// A pixel program created on the device; deleted with the last reference.
class DXCompiledPixelShaderData : public CompiledShaderData {
public:
    DXCompiledPixelShaderData(dx8::SoftwareDevice & device, unsigned handle);
    ~DXCompiledPixelShaderData() override;

    unsigned GetHandle() const { return m_Handle; }

private:
    RefCounterPtr<dx8::SoftwareDevice> m_pDevice;
    unsigned m_Handle;
};

} // namespace zyn::impl
