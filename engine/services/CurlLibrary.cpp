/*
 * Loads libcurl at run time, binds the functions the engine uses into m_Api, and then initialises
 * curl globally; the singleton's lifetime brackets the global init and cleanup. A missing library,
 * a missing symbol or a failed init all go through Throw, which raises the framework exception
 * with a message and a code text. EasyCodeText and MultiCodeText turn easy and multi result codes
 * into text for such messages, the former through the loaded library itself.
 */
#include "engine/services/CurlLibrary.h"

#include "engine/runtime/ExceptionStream.h"

#include <dlfcn.h>

#include <string>

namespace zyn::impl {

namespace {

// The run-time name of libcurl's ABI version 4, the one whose headers the engine is built with.
const char * const c_LibraryName = "libcurl.so.4";

template <class Function>
void Bind(void * library, const char * name, Function & function)
{
    // dlsym returns the symbol's address untyped; the cast gives it the pointer type of the api
    // member.
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) {
        CurlLibrary::Throw("Error initializing curl library.", std::string(c_LibraryName) + " has no " + name);
    }
}

} // namespace

CurlLibrary & CurlLibrary::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<CurlLibrary>();
}

CurlLibrary::CurlLibrary()
{
    Load();
    // Requires Load to have succeeded, because globalInit is a bound pointer.
    const CURLcode code = m_Api.globalInit(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        Throw("Error initializing curl library.", std::to_string(code) + ", " + m_Api.easyStrerror(code));
    }
}

// The library stays loaded after the cleanup: its TLS libraries register handlers that run
// at process exit.
CurlLibrary::~CurlLibrary()
{
    m_Api.globalCleanup();
}

void CurlLibrary::Load()
{
    // RTLD_NOW resolves all of the library's symbols at load, so an incomplete library fails here
    // rather than at a later call; RTLD_LOCAL keeps its symbols out of lookups made for libraries
    // loaded later.
    void * library = dlopen(c_LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror may return null, and then only the library name is reported.
        const char * reason = dlerror();
        Throw("Error initializing curl library.", reason ? reason : c_LibraryName);
    }
    // Each Bind throws at the first missing symbol, naming it in the code text.
    Bind(library, "curl_global_init", m_Api.globalInit);
    Bind(library, "curl_global_cleanup", m_Api.globalCleanup);
    Bind(library, "curl_easy_strerror", m_Api.easyStrerror);
    Bind(library, "curl_easy_init", m_Api.easyInit);
    Bind(library, "curl_easy_setopt", m_Api.easySetopt);
    Bind(library, "curl_easy_getinfo", m_Api.easyGetinfo);
    Bind(library, "curl_easy_perform", m_Api.easyPerform);
    Bind(library, "curl_easy_cleanup", m_Api.easyCleanup);
    Bind(library, "curl_mime_init", m_Api.mimeInit);
    Bind(library, "curl_mime_free", m_Api.mimeFree);
    Bind(library, "curl_mime_addpart", m_Api.mimeAddpart);
    Bind(library, "curl_mime_name", m_Api.mimeName);
    Bind(library, "curl_mime_filename", m_Api.mimeFilename);
    Bind(library, "curl_mime_data", m_Api.mimeData);
    Bind(library, "curl_mime_data_cb", m_Api.mimeDataCb);
    Bind(library, "curl_multi_init", m_Api.multiInit);
    Bind(library, "curl_multi_add_handle", m_Api.multiAddHandle);
    Bind(library, "curl_multi_remove_handle", m_Api.multiRemoveHandle);
    Bind(library, "curl_multi_perform", m_Api.multiPerform);
    Bind(library, "curl_multi_info_read", m_Api.multiInfoRead);
    Bind(library, "curl_multi_cleanup", m_Api.multiCleanup);
}

std::string CurlLibrary::EasyCodeText(int code)
{
    // Goes through Instance, so calling it first loads and initialises the library if that has not
    // happened yet.
    return std::to_string(code) + ", " + Instance().m_Api.easyStrerror(static_cast<CURLcode>(code));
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
    // The table starts at code -1, so the index is shifted by one: code 0 gives index 1, "No
    // error", and code -1 gives the first entry. Codes below -1 or past the end of the table get
    // "Unknown error".
    const int index = code + 1;
    const bool known = index >= 0 && index < static_cast<int>(sizeof(c_Texts) / sizeof(c_Texts[0]));
    return std::to_string(code) + ", " + (known ? c_Texts[index] : "Unknown error");
}

void CurlLibrary::Throw(const std::string & message, const std::string & codeText)
{
    // For example, init code 2 gives "Error initializing curl library. Error: 2, " followed by
    // curl's own text for that code.
    ExceptionStream() << message << " Error: " << codeText << zyn::ExceptionStreamEnd;
}

} // namespace zyn::impl
