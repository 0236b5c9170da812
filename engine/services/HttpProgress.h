#pragma once

namespace zyn {

// Hears how far the upload of an HttpPost has come, on the thread that performs the post.
class HttpProgress {
public:
    virtual ~HttpProgress() = default;
    // The bytes to upload and those uploaded so far, as libcurl counts them; total is 0
    // until libcurl knows it.
    virtual void OnProgress(double total, double done) = 0;
};

} // namespace zyn
