#pragma once

#include "engine/runtime/FrameworkSingleton.h"

#include <curl/curl.h>

#include <string>

namespace zyn::impl {

// libcurl, loaded when the first HTTP request is made: a start that sends nothing does not
// pay for loading libcurl and its chain of TLS, Kerberos and LDAP libraries. Its process-wide
// state is initialised while this singleton exists and cleaned up with the other singletons
// at shutdown.
class CurlLibrary : public FrameworkSingleton {
public:
    // The entry points of libcurl that the engine calls.
    struct Functions {
        decltype(&curl_global_init) globalInit = nullptr;
        decltype(&curl_global_cleanup) globalCleanup = nullptr;
        decltype(&curl_easy_strerror) easyStrerror = nullptr;
        decltype(&curl_easy_init) easyInit = nullptr;
        decltype(&curl_easy_setopt) easySetopt = nullptr;
        decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
        decltype(&curl_easy_perform) easyPerform = nullptr;
        decltype(&curl_easy_cleanup) easyCleanup = nullptr;
        decltype(&curl_mime_init) mimeInit = nullptr;
        decltype(&curl_mime_free) mimeFree = nullptr;
        decltype(&curl_mime_addpart) mimeAddpart = nullptr;
        decltype(&curl_mime_name) mimeName = nullptr;
        decltype(&curl_mime_filename) mimeFilename = nullptr;
        decltype(&curl_mime_data) mimeData = nullptr;
        decltype(&curl_mime_data_cb) mimeDataCb = nullptr;
        decltype(&curl_multi_init) multiInit = nullptr;
        decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
        decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
        decltype(&curl_multi_perform) multiPerform = nullptr;
        decltype(&curl_multi_info_read) multiInfoRead = nullptr;
        decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    };

    // Loads libcurl on first use. Throws "Error initializing curl library." with the reason
    // when the library cannot be loaded, lacks an entry point, or fails to initialise.
    static CurlLibrary & Instance();

    const Functions & Api() const { return m_Api; }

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

    void Load();

    Functions m_Api;
};

} // namespace zyn::impl
