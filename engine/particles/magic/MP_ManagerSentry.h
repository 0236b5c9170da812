#pragma once

#include "engine/runtime/RefCounter.h"

#include <memory>

namespace zyn {

class MP_Factory_WRAP;
class MP_Manager;

// Owns the process's one particle manager and its factory while any "ptc" file exists.
class MP_ManagerSentry : public virtual RefCounter {
public:
    MP_ManagerSentry(bool multiRenderer, int atlasWidth, int atlasHeight);
    ~MP_ManagerSentry() override;

    MP_Manager & GetManager() const { return *m_pManager; }
    MP_Factory_WRAP & GetFactory() const { return *m_pFactory; }

private:
    std::unique_ptr<MP_Factory_WRAP> m_pFactory;
    std::unique_ptr<MP_Manager> m_pManager;
};

} // namespace zyn
