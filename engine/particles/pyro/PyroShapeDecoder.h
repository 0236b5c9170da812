#pragma once

#include "engine/platform/pyro/PyroParticles.h"

namespace zyn::impl {

// Decodes the kit's shape pictures with the engine's image loader (PNG or JPEG by their
// content); a picture the engine cannot read leaves its shape untextured.
class PyroShapeDecoder : public PyroParticles::IPyroShapeDecoder {
public:
    bool Decode(const std::vector<unsigned char> & encoded, std::vector<unsigned char> & rgba, int & width,
                int & height) override;
};

} // namespace zyn::impl
