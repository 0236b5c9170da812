/*
 * Posts form fields with libcurl. One easy handle and one mime form, each freed by its unique_ptr
 * on every return, carry the fields to the URL under fixed timeouts. A transport failure or a
 * status of 400 or more makes the call return false with a message in error.
 */
#include "engine/platform/metrics/MetricsUpload.h"

#include <curl/curl.h>

#include <memory>

namespace zyn::impl {
namespace {

constexpr long c_ConnectMilliseconds = 2000;
constexpr long c_TotalMilliseconds = 5000;

// The server's answer is not needed.
std::size_t DiscardAnswer(char *, std::size_t size, std::size_t count, void *)
{
    // Returning less than size * count would make libcurl abort the transfer as a write error.
    return size * count;
}

} // namespace

bool MetricsUpload::Post(const std::string & url, const Fields & fields, std::string & error)
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        error = "The web transfer library could not start.";
        return false;
    }
    const std::unique_ptr<curl_mime, decltype(&curl_mime_free)> form(curl_mime_init(curl.get()), &curl_mime_free);
    for (const auto & [name, value] : fields) {
        curl_mimepart * part = curl_mime_addpart(form.get());
        curl_mime_name(part, name.c_str());
        curl_mime_data(part, value.data(), value.size());
    }
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // Only http and https URLs are accepted, so any other scheme in the environment variable
    // fails.
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, form.get());
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, c_ConnectMilliseconds);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, c_TotalMilliseconds);
    // Keeps libcurl from using signals for its timeouts, which would disturb other threads of the
    // game.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &DiscardAnswer);
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        // The error buffer holds libcurl's detailed message when it wrote one; otherwise the
        // result code's generic text is used.
        error = message[0] ? message : curl_easy_strerror(result);
        return false;
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    // Redirects are not followed, so a 3xx status counts as taken.
    if (status >= 400) {
        error = "The server answered with the status " + std::to_string(status) + ".";
        return false;
    }
    return true;
}

} // namespace zyn::impl
