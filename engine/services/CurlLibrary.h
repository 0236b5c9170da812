#pragma once

#include "engine/runtime/FrameworkSingleton.h"

#include <string>

namespace zyn::impl {

// libcurl's process-wide state: initialised while this singleton exists, cleaned up with
// the other singletons at shutdown.
class CurlLibrary : public FrameworkSingleton {
public:
    // Throws "Error initializing curl library." with libcurl's reason.
    static CurlLibrary & Instance();

    // The number, ", " and libcurl's own text of a transfer result (CURLcode).
    static std::string EasyCodeText(int code);
    // The number, ", " and the engine's text of a multi-handle result (CURLMcode).
    static std::string MultiCodeText(int code);
    // Throws the message followed by " Error: " and the code text.
    [[noreturn]] static void Throw(const std::string & message, const std::string & codeText);

private:
    friend class zyn::FrameworkSingletonFactory;
    CurlLibrary();
    ~CurlLibrary() override;
};

} // namespace zyn::impl
