#pragma once

#include "engine/runtime/SystemInfo.h"

#include <cstdint>

namespace zyn::impl {

class SystemInfoPosix : public SystemInfo {
public:
    double GetTime() override;
    void Sleep(double seconds) override;
    std::string GetOSInfo() override;
    std::string GetHardwareInfo() override;
    std::string GetUserLanguage() override;
    void SetSystemLanguage(const std::string & name) override;
    std::string GetDeviceModel() override;
    int GetScreenDpi() override;

    // The language part of a locale name such as "de_DE.UTF-8", upper-cased to two
    // letters ("PTB" for Brazilian Portuguese, "pt_BR"); empty for the "C" and "POSIX"
    // locales and for an empty name.
    static std::string LanguageOfLocale(const std::string & locale);

private:
    friend class zyn::FrameworkSingletonFactory;
    SystemInfoPosix();

    // Integer nanoseconds keep the difference exact however long the process runs.
    std::int64_t m_StartNanoseconds = 0;
};

} // namespace zyn::impl
