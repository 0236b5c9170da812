#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zyn::impl {

// Posts a multipart form over HTTP. The time it may take is bounded (two seconds to connect,
// five in all), so that a game that ends while the network is away ends at once.
class MetricsUpload {
public:
    MetricsUpload() = delete;

    using Fields = std::vector<std::pair<std::string, std::string>>;

    // True when the server took the form (a status below 400); otherwise error holds why not.
    static bool Post(const std::string & url, const Fields & fields, std::string & error);
};

} // namespace zyn::impl
