#include "engine/services/CurlLibrary.h"

#include "engine/runtime/ExceptionStream.h"

#include <curl/curl.h>

#include <string>

namespace zyn::impl {

CurlLibrary & CurlLibrary::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<CurlLibrary>();
}

CurlLibrary::CurlLibrary()
{
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        Throw("Error initializing curl library.", EasyCodeText(code));
    }
}

CurlLibrary::~CurlLibrary()
{
    curl_global_cleanup();
}

std::string CurlLibrary::EasyCodeText(int code)
{
    return std::to_string(code) + ", " + curl_easy_strerror(static_cast<CURLcode>(code));
}

std::string CurlLibrary::MultiCodeText(int code)
{
    static const char * const c_Texts[] = {
        "Please call curl_multi_perform() soon",
        "No error",
        "Invalid multi handle",
        "Invalid easy handle",
        "Out of memory",
        "Internal error",
        "Invalid socket argument",
        "Unknown option",
    };
    const int index = code + 1;
    const bool known = index >= 0 && index < static_cast<int>(sizeof(c_Texts) / sizeof(c_Texts[0]));
    return std::to_string(code) + ", " + (known ? c_Texts[index] : "Unknown error");
}

void CurlLibrary::Throw(const std::string & message, const std::string & codeText)
{
    ExceptionStream() << message << " Error: " << codeText << zyn::ExceptionStreamEnd;
}

} // namespace zyn::impl
