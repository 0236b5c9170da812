#pragma once

#include <string>

namespace zyn {

class MP_Atlas;
class MP_Platform;

// Makes the particle manager's platform object and its atlases.
class MP_Factory {
public:
    virtual ~MP_Factory() = default;
    virtual MP_Platform * CreatePlatform() = 0;
    virtual MP_Atlas * CreateAtlas(int width, int height, const std::string & file, const std::string & folder) = 0;
    virtual void DestroyAtlas(MP_Atlas * atlas) = 0;
};

} // namespace zyn
