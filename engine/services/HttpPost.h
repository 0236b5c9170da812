#pragma once

#include "engine/services/CurlLibrary.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace zyn {

class HttpProgress;

// One multipart form (multipart/form-data) sent to one URL with an HTTP POST over libcurl.
// A synchronous post runs in one blocking Perform; an asynchronous one advances by one
// non-blocking step per Perform, so that a frame loop can drive it. Redirects are not
// followed. A post is performed once: to try again, build a new one.
//
// A server cannot hold a post for ever: connecting may take 10 seconds, and a transfer that
// moves less than a byte a second for 20 seconds fails. Only a reply of up to 64 KiB is
// taken.
class HttpPost {
public:
    static constexpr std::size_t c_MaxReplySize = 64 * 1024;

    // progress may be null; it is not owned. Throws Exception when libcurl fails.
    HttpPost(const std::string & url, bool asynchronous, HttpProgress * progress);
    // Abandons a transfer in progress.
    ~HttpPost();
    HttpPost(const HttpPost &) = delete;
    HttpPost & operator=(const HttpPost &) = delete;

    std::string GetUrl() const { return m_Url; }
    bool IsAsynchronous() const { return m_pMulti != nullptr; }
    // True from the first Perform until one succeeds: the form is in libcurl's hands.
    bool IsFormAttached() const { return m_FormAttached; }

    // A part named name whose content is value.
    void AddStringData(const std::string & name, const std::string & value);
    // Reads the whole file now and adds it as a part named name that announces path as its
    // file name; an empty file goes as one blank. Returns the number of bytes read. A file
    // that cannot be read throws the file system's exception and adds nothing.
    unsigned AddFileData(const std::string & name, const std::string & path);
    // A part named name that announces fileName as its file name and holds the bytes; no
    // content goes as one blank, as for AddFileData.
    void AddFileData(const std::string & name, const std::string & fileName, std::vector<unsigned char> bytes);

    // Performs the post, or one step of it when asynchronous. True once it has finished with
    // HTTP status 200, with the reply body in reply; false while it runs. Every failure, also
    // another status, throws Exception.
    bool Perform(std::string & reply);
    void SetVerbose(bool verbose);

private:
    // The bytes of one file part; libcurl reads them from here without a copy.
    struct FileBuffer {
        std::vector<unsigned char> bytes;
        std::size_t position = 0;
    };

    template <class T>
    void SetOption(CURLoption option, T value);
    void AddFilePart(const std::string & name, const std::string & fileName, FileBuffer & buffer);
    // A step of the multi handle; true once the transfer is over.
    bool PerformStep();
    // Throws what a callback caught, else the transfer's failure.
    void ThrowTransferFailure(const std::string & message, CURLcode code);
    long GetResponseCode();
    void ThrowInvalidResponse(long code) const;
    void Release() noexcept;

    static std::size_t WriteCallback(char * data, std::size_t size, std::size_t count, void * post);
    static int ProgressCallback(void * post, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                                curl_off_t ulnow);
    static std::size_t ReadPartCallback(char * data, std::size_t size, std::size_t count, void * buffer);
    static int SeekPartCallback(void * buffer, curl_off_t offset, int origin);

    const impl::CurlLibrary::Functions & m_Curl;
    std::string m_Url;
    HttpProgress * m_pProgress;
    bool m_FormAttached = false;
    std::vector<std::unique_ptr<FileBuffer>> m_FileBuffers;
    CURL * m_pEasy = nullptr;
    std::string m_Reply;
    bool m_ReplyTooLong = false;
    // An exception of the progress observer, kept from crossing libcurl's C frames.
    std::exception_ptr m_pObserverError;
    curl_mime * m_pForm = nullptr;
    CURLM * m_pMulti = nullptr;
};

namespace impl {

// Sets the seconds that a transfer may stay below a byte a second (20 at start) and returns
// the previous value; tests shorten the wait for a silent server.
long SetHttpStallSeconds(long seconds);

} // namespace impl
} // namespace zyn
