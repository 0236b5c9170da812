/*
 * Holds a device pixel shader handle and deletes that shader on the device when the object is
 * destroyed.
 */
#include "engine/graphics/dx8/DXCompiledPixelShaderData.h"

namespace zyn::impl {

DXCompiledPixelShaderData::DXCompiledPixelShaderData(dx8::SoftwareDevice & device, unsigned handle)
    : m_pDevice(&device), m_Handle(handle)
{
}

DXCompiledPixelShaderData::~DXCompiledPixelShaderData()
{
    m_pDevice->DeletePixelShader(m_Handle);
}

} // namespace zyn::impl
