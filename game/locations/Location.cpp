#include "game/locations/Location.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/XmlNode.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocWarningList.h"
#include "game/locations/LocationPaths.h"

namespace TarnelCore {

zyn::RefCounterPtr<LocLayer> Location::LoadDescription(const std::string & name, LocWarningList * warnings)
{
    zyn::XmlResourceLoader & loader = zyn::ResourceLoader::Instance().Xml();
    const std::string path = GetLocationDescriptionPath(name);
    zyn::RefCounterPtr<zyn::XmlNode> description;
    loader.LoadXmlFile(path, description, false);
    zyn::RefCounterPtr<zyn::XmlNode> extension;
    loader.LoadXmlFileEx(path + "_ext", extension, false);

    zyn::RefCounterPtr<zyn::XmlNode> group = description->GetTiChildNode("Group");
    if (!group) {
        zyn::ExceptionStream() << "Not a valid location description file." << zyn::ExceptionStreamEnd;
    }
    zyn::RefCounterPtr<zyn::XmlNode> extensionGroup;
    if (extension) {
        extensionGroup = extension->GetTiChildNode("Group");
    }
    zyn::RefCounterPtr<LocLayer> root = new LocLayer(*group, extensionGroup.Get());
    if (warnings) {
        ReadExtractWarnings(*description, *warnings);
    }
    return root;
}

void Location::ReadExtractWarnings(const zyn::XmlNode & description, LocWarningList & warnings)
{
    const zyn::RefCounterPtr<zyn::XmlNode> list = description.GetTiChildNode("ExtractWarnings");
    if (!list) {
        return;
    }
    for (auto warning = list->GetFirstChild(); warning; warning = warning->GetNextSibling()) {
        warnings.AddWarning(warning->GetString());
    }
}

void Location::LoadPackedQuads(const std::string & name, LocLayer & root)
{
    zyn::RefCounterPtr<zyn::XmlNode> quads;
    if (!zyn::ResourceLoader::Instance().Xml().LoadXmlFileEx(GetLocationQuadsPath(name, zyn::PlatformId(false)), quads,
                                                             false)) {
        return;
    }
    root.ReadPacked(quads->GetTiChildNode("Group").Get());
}

} // namespace TarnelCore
