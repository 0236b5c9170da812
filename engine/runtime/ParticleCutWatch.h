#pragma once

#include <cstdint>
#include <string>

namespace zyn {

// Names in the log, as it ends, each cut that the frame's particle budget or the budget of
// steps ahead made while it lived, as a cut of the emitter named emitter of the effect file
// named file: the cuts are said once each (as data mistakes), and only those of the work it
// watched. The names outlive it.
class ParticleCutWatch {
public:
    ParticleCutWatch(const std::string & file, const std::string & emitter);
    ~ParticleCutWatch();
    ParticleCutWatch(const ParticleCutWatch &) = delete;
    ParticleCutWatch & operator=(const ParticleCutWatch &) = delete;

private:
    const std::string & m_File;
    const std::string & m_Emitter;
    std::uint64_t m_FrameCuts;
    std::uint64_t m_AheadCuts;
};

} // namespace zyn
