/*
 * Registers the two probe factories with the TObjectRegistry singleton on construction and
 * unregisters them by the same names on destruction, so both types exist only while a ProbeTypes
 * lives.
 */
#include "support/ProbeTObjects.h"

#include "engine/tobjects/TObjectRegistry.h"

namespace zyn::test {

ProbeTypes::ProbeTypes(std::vector<std::string> * log)
{
    // Only the TProbe factory gets the log, so only ProbeTObjects write to it.
    TObjectRegistry::Instance().RegisterFactory(new ProbeFactory<ProbeTObject>("TProbe", log));
    TObjectRegistry::Instance().RegisterFactory(new ProbeFactory<ProbeTControl>("TProbeControl"));
}

ProbeTypes::~ProbeTypes()
{
    TObjectRegistry::Instance().UnregisterFactory("TProbe");
    TObjectRegistry::Instance().UnregisterFactory("TProbeControl");
}

} // namespace zyn::test
