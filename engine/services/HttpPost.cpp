/*
 * Builds and sends a multipart POST through the function table of CurlLibrary. The constructor
 * makes the easy handle, sets the URL, time limits and callbacks that point back at this object,
 * makes the form and, for an asynchronous post, a multi handle that holds the easy one. Parts are
 * added before the first Perform, which attaches the form; libcurl then pulls file parts from
 * buffers owned here, appends the reply through WriteCallback and reports upload progress through
 * ProgressCallback. Release frees everything, both in the destructor and when the constructor
 * fails.
 */
#include "engine/services/HttpPost.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/services/CurlLibrary.h"
#include "engine/services/HttpProgress.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace zyn {

namespace {

const long c_ConnectSeconds = 10;
// Below this many bytes a second for the stall time, a transfer fails.
const long c_LowSpeedLimit = 1;
// Not const: SetHttpStallSeconds changes it, and only posts built afterwards take the new value,
// since the constructor sets it on their handle.
long s_StallSeconds = 20;

void CheckEasyCode(CURLcode code, const char * message)
{
    if (code != CURLE_OK) {
        impl::CurlLibrary::Throw(message, impl::CurlLibrary::EasyCodeText(code));
    }
}

void CheckMultiCode(CURLMcode code, const char * message)
{
    if (code != CURLM_OK) {
        impl::CurlLibrary::Throw(message, impl::CurlLibrary::MultiCodeText(code));
    }
}

// Destruction throws nothing: a failure becomes an exception record of the log.
void LogFailure(const char * message, const std::string & codeText)
{
    WriteFrameworkRecord(e_LogRecord::Exception, std::string(message) + " Error: " + codeText);
}

} // namespace

// m_Curl refers to the table inside the CurlLibrary singleton; Instance throws before anything
// here is allocated when libcurl cannot be loaded.
HttpPost::HttpPost(const std::string & url, bool asynchronous, HttpProgress * progress)
    : m_Curl(impl::CurlLibrary::Instance().Api()), m_Url(url), m_pProgress(progress)
{
    m_pEasy = m_Curl.easyInit();
    if (!m_pEasy) {
        // Nothing is allocated yet, so this throw needs no Release.
        ExceptionStream() << "Error calling curl_easy_init()." << ExceptionStreamEnd;
    }
    // From here any throw passes through Release, which frees only the handles that are no longer
    // null.
    try {
        SetOption(CURLOPT_URL, m_Url.c_str());
        // 0 turns progress reporting on so that ProgressCallback runs.
        SetOption(CURLOPT_NOPROGRESS, 0L);
        // The callbacks get this pointer back, which is why copying a post is deleted.
        SetOption(CURLOPT_XFERINFODATA, static_cast<void *>(this));
        SetOption(CURLOPT_XFERINFOFUNCTION, &HttpPost::ProgressCallback);
        SetOption(CURLOPT_CONNECTTIMEOUT, c_ConnectSeconds);
        // With the next option: below 1 byte a second for s_StallSeconds seconds, 20 by default,
        // libcurl aborts the transfer.
        SetOption(CURLOPT_LOW_SPEED_LIMIT, c_LowSpeedLimit);
        SetOption(CURLOPT_LOW_SPEED_TIME, s_StallSeconds);
        SetOption(CURLOPT_WRITEFUNCTION, &HttpPost::WriteCallback);
        SetOption(CURLOPT_WRITEDATA, static_cast<void *>(this));
        // Made now but attached only by the first Perform, so parts can still be added in between.
        m_pForm = m_Curl.mimeInit(m_pEasy);
        if (!m_pForm) {
            ExceptionStream() << "Error calling curl_mime_init()." << ExceptionStreamEnd;
        }
        if (asynchronous) {
            m_pMulti = m_Curl.multiInit();
            if (!m_pMulti) {
                ExceptionStream() << "Error calling curl_multi_init()." << ExceptionStreamEnd;
            }
            const CURLMcode added = m_Curl.multiAddHandle(m_pMulti, m_pEasy);
            if (added != CURLM_OK) {
                // Not in the multi handle: Release must not take it out.
                m_Curl.multiCleanup(m_pMulti);
                m_pMulti = nullptr;
                // Throws after the cleanup, so Release in the catch skips the multi handle.
                CheckMultiCode(added, "Error calling curl_multi_add_handle().");
            }
        }
    } catch (...) {
        Release();
        throw;
    }
}

HttpPost::~HttpPost()
{
    Release();
}

void HttpPost::Release() noexcept
{
    // The easy handle leaves the multi handle before either is cleaned up.
    if (m_pMulti) {
        const CURLMcode removed = m_Curl.multiRemoveHandle(m_pMulti, m_pEasy);
        if (removed != CURLM_OK) {
            LogFailure("Error calling curl_multi_remove_handle().", impl::CurlLibrary::MultiCodeText(removed));
        }
        m_Curl.multiCleanup(m_pMulti);
        m_pMulti = nullptr;
    }
    if (m_pEasy) {
        // Unhooks the write callback from this object before the handle goes; a failure is only
        // logged, since Release must not throw.
        const CURLcode function = m_Curl.easySetopt(m_pEasy, CURLOPT_WRITEFUNCTION, nullptr);
        // Set only when the first option succeeded, so the first failure is the one logged.
        const CURLcode data = function == CURLE_OK ? m_Curl.easySetopt(m_pEasy, CURLOPT_WRITEDATA, nullptr) : function;
        if (data != CURLE_OK) {
            LogFailure("Error setting curl session option.", impl::CurlLibrary::EasyCodeText(data));
        }
        m_Curl.easyCleanup(m_pEasy);
        m_pEasy = nullptr;
    }
    // The form goes after the easy handle; the buffers its parts read from go last.
    m_Curl.mimeFree(m_pForm);
    m_pForm = nullptr;
    m_FileBuffers.clear();
}

template <class T>
void HttpPost::SetOption(CURLoption option, T value)
{
    CheckEasyCode(m_Curl.easySetopt(m_pEasy, option, value), "Error setting curl session option.");
}

void HttpPost::SetVerbose(bool verbose)
{
    SetOption(CURLOPT_VERBOSE, verbose ? 1L : 0L);
}

void HttpPost::AddStringData(const std::string & name, const std::string & value)
{
    curl_mimepart * part = m_Curl.mimeAddpart(m_pForm);
    if (!part) {
        ExceptionStream() << "Error calling curl_mime_addpart()." << ExceptionStreamEnd;
    }
    CheckEasyCode(m_Curl.mimeName(part, name.c_str()), "Error building the form.");
    CheckEasyCode(m_Curl.mimeData(part, value.data(), value.size()), "Error building the form.");
}

unsigned HttpPost::AddFileData(const std::string & name, const std::string & path)
{
    std::vector<unsigned char> bytes;
    RefCounterPtr<InputRandomAccessStream> stream;
    FileSystem::Instance().OpenInputStream(path, stream);
    // A file that cannot be opened or read throws here, before any part is added.
    stream->ReadAll(bytes);
    // Counted before the move empties bytes; an empty file returns 0 although one blank is sent.
    const unsigned read = static_cast<unsigned>(bytes.size());
    AddFileData(name, path, std::move(bytes));
    return read;
}

void HttpPost::AddFileData(const std::string & name, const std::string & fileName, std::vector<unsigned char> bytes)
{
    // On the heap so the buffer keeps its address when m_FileBuffers grows; libcurl holds a
    // pointer to it.
    auto buffer = std::make_unique<FileBuffer>();
    buffer->bytes = std::move(bytes);
    // A part without content is announced differently by some servers' parsers, or dropped
    // by them; one blank keeps the file's part in the form.
    if (buffer->bytes.empty()) {
        buffer->bytes.push_back(' ');
    }
    AddFilePart(name, fileName, *buffer);
    m_FileBuffers.push_back(std::move(buffer));
}

void HttpPost::AddFilePart(const std::string & name, const std::string & fileName, FileBuffer & buffer)
{
    curl_mimepart * part = m_Curl.mimeAddpart(m_pForm);
    if (!part) {
        ExceptionStream() << "Error calling curl_mime_addpart()." << ExceptionStreamEnd;
    }
    CheckEasyCode(m_Curl.mimeName(part, name.c_str()), "Error building the form.");
    CheckEasyCode(m_Curl.mimeFilename(part, fileName.c_str()), "Error building the form.");
    // The size is given up front, the buffer is the callbacks' argument, and no free callback is
    // given because m_FileBuffers owns it.
    CheckEasyCode(m_Curl.mimeDataCb(part, static_cast<curl_off_t>(buffer.bytes.size()), &HttpPost::ReadPartCallback,
                      &HttpPost::SeekPartCallback, nullptr, &buffer),
        "Error building the form.");
}

bool HttpPost::Perform(std::string & reply)
{
    // Attached once: an asynchronous post calls Perform many times.
    if (!m_FormAttached) {
        m_FormAttached = true;
        SetOption(CURLOPT_MIMEPOST, m_pForm);
    }
    if (m_pMulti) {
        if (!PerformStep()) {
            return false;
        }
    } else {
        const CURLcode code = m_Curl.easyPerform(m_pEasy);
        if (code != CURLE_OK) {
            ThrowTransferFailure("Error calling curl_easy_perform().", code);
        }
    }
    // Reached only after the transfer ends; any status but 200, a redirect such as 302 too,
    // throws.
    const long status = GetResponseCode();
    if (status != 200) {
        ThrowInvalidResponse(status);
    }
    reply = m_Reply;
    m_FormAttached = false;
    return true;
}

bool HttpPost::PerformStep()
{
    int running = 0;
    const CURLMcode code = m_Curl.multiPerform(m_pMulti, &running);
    // libcurl asks to be called again; counted as still running.
    if (code == CURLM_CALL_MULTI_PERFORM) {
        return false;
    }
    CheckMultiCode(code, "Error calling curl_multi_perform().");
    // Transfers still run: the caller polls again, for example next frame.
    if (running > 0) {
        return false;
    }
    int left = 0;
    // Drains every message; only a finished transfer with a failed result throws.
    while (const CURLMsg * message = m_Curl.multiInfoRead(m_pMulti, &left)) {
        if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK) {
            ThrowTransferFailure("Error performing curl_multi_perform().", message->data.result);
        }
    }
    return true;
}

void HttpPost::ThrowTransferFailure(const std::string & message, CURLcode code)
{
    // The observer's exception is the real cause: libcurl only saw the abort ProgressCallback
    // returned.
    if (m_pObserverError) {
        std::rethrow_exception(std::exchange(m_pObserverError, nullptr));
    }
    // WriteCallback refused bytes, so libcurl reports a write error; the status decides which
    // failure is thrown.
    if (m_ReplyTooLong) {
        // A long error page is still that error.
        const long status = GetResponseCode();
        if (status != 200) {
            ThrowInvalidResponse(status);
        }
        ExceptionStream() << "Server reply is longer than " << c_MaxReplySize << " bytes. URL: " << m_Url << "."
                          << ExceptionStreamEnd;
    }
    impl::CurlLibrary::Throw(message, impl::CurlLibrary::EasyCodeText(code));
}

long HttpPost::GetResponseCode()
{
    long status = 0;
    CheckEasyCode(m_Curl.easyGetinfo(m_pEasy, CURLINFO_RESPONSE_CODE, &status), "Error getting curl session info.");
    return status;
}

void HttpPost::ThrowInvalidResponse(long code) const
{
    ExceptionStream() << "Server send invalid response." << " Code: " << code << "." << " URL: " << m_Url << "."
                      << ExceptionStreamEnd;
}

std::size_t HttpPost::WriteCallback(char * data, std::size_t size, std::size_t count, void * post)
{
    HttpPost & self = *static_cast<HttpPost *>(post);
    const std::size_t length = size * count;
    // Refusing the bytes ends the transfer: a server cannot fill the memory.
    if (length > c_MaxReplySize - self.m_Reply.size()) {
        self.m_ReplyTooLong = true;
        return 0;
    }
    self.m_Reply.append(data, length);
    return length;
}

int HttpPost::ProgressCallback(void * post, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
{
    HttpPost & self = *static_cast<HttpPost *>(post);
    if (!self.m_pProgress) {
        return 0;
    }
    try {
        // Download counts are dropped; only the upload is reported.
        self.m_pProgress->OnProgress(static_cast<double>(ultotal), static_cast<double>(ulnow));
    } catch (...) {
        // Thrown again once libcurl has returned; the transfer ends here.
        self.m_pObserverError = std::current_exception();
        return 1;
    }
    return 0;
}

std::size_t HttpPost::ReadPartCallback(char * data, std::size_t size, std::size_t count, void * buffer)
{
    FileBuffer & file = *static_cast<FileBuffer *>(buffer);
    // Capped by the bytes left; at the buffer's end 0 is returned, which libcurl takes as the
    // part's end.
    const std::size_t length = std::min(size * count, file.bytes.size() - file.position);
    std::memcpy(data, file.bytes.data() + file.position, length);
    file.position += length;
    return length;
}

int HttpPost::SeekPartCallback(void * buffer, curl_off_t offset, int origin)
{
    FileBuffer & file = *static_cast<FileBuffer *>(buffer);
    // Only absolute seeks inside the buffer succeed; an offset equal to the size leaves nothing to
    // read.
    if (origin != SEEK_SET || offset < 0 || static_cast<std::size_t>(offset) > file.bytes.size()) {
        return CURL_SEEKFUNC_FAIL;
    }
    file.position = static_cast<std::size_t>(offset);
    return CURL_SEEKFUNC_OK;
}

namespace impl {

long SetHttpStallSeconds(long seconds)
{
    // Returning the old value lets a test restore it.
    return std::exchange(s_StallSeconds, seconds);
}

} // namespace impl
} // namespace zyn
