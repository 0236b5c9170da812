/*
 * Stores both shader sources; a back end sets the compiled data later.
 */
#include "engine/graphics/renderer/FragmentShader.h"

namespace zyn {

FragmentShader::FragmentShader(const std::string & dxSource, const std::string & glSource)
    : m_DXSource(dxSource), m_GLSource(glSource)
{
}

} // namespace zyn
