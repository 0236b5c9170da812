#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/runtime/RefCounter.h"
#include "engine/tobjects/AtlasDataReader.h"

#include <string>

namespace zyn::impl {

// The packed-image index of the running platform, read once on first use and kept until
// the framework shuts down; it serves every packed image without an index of its own.
class TAtlasLoader : public FrameworkSingleton {
public:
    static TAtlasLoader & Instance();

    // "gfx_packed_" and the platform's name; the default index is "quads" in that package.
    static std::string GetPackedDirectory(e_Platform platform);

    const AtlasDataReader & GetReader() const { return *m_pReader; }

private:
    friend class zyn::FrameworkSingletonFactory;
    TAtlasLoader();

    RefCounterPtr<AtlasDataReader> m_pReader;
};

} // namespace zyn::impl
