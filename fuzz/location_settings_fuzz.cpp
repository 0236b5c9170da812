// Loads arbitrary bytes as a location's "_settings" document and, after the first NUL byte,
// as the object vocabulary "xml/text_objects", both through the resource loader. Sizes that
// load must be finite, and object attributes must write and read again.
#include "FuzzDataFolder.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "game/locations/LocAttributeManager.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/LocationSettings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckFinite(const zyn::PointT<float> & point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        std::abort();
    }
}

void RoundTripAttributes(const zyn::XmlNode & attributesNode)
{
    const TarnelCore::LocAttributeManager & manager = TarnelCore::LocAttributeManager::Instance();
    TarnelCore::LocAttributeList attributes;
    manager.ParseList(attributes, &attributesNode);
    zyn::RefCounterPtr<zyn::XmlNode> written;
    zyn::XmlFactory::CreateNewRoot("Attributes", written);
    manager.WriteList(*written, attributes);
    TarnelCore::LocAttributeList read;
    manager.ParseList(read, written.Get());
    // Every attribute has an element of its own, so the list reads back whole.
    if (read.size() != attributes.size()) {
        std::abort();
    }
    for (std::size_t k = 0; k < read.size(); ++k) {
        if (read[k]->GetName() != attributes[k]->GetName()) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    std::string rest(reinterpret_cast<const char *>(data), size);
    fuzz::WriteDataFile("xml/locations/fuzz_settings.xml", fuzz::TakePart(rest));
    fuzz::WriteDataFile("xml/text_objects.xml", rest);

    try {
        zyn::RefCounterPtr<TarnelCore::LocationSettings> settings = new TarnelCore::LocationSettings("fuzz");
        settings->Load();
        CheckFinite(settings->GetDimensions());
        CheckFinite(settings->GetOriginalDimensions());
        settings->IsZoomEnabled();
        settings->IsNightMode();
        settings->GetCadiEnvironment();
        for (int extractId = 0; extractId < 16; ++extractId) {
            zyn::RefCounterPtr<zyn::XmlNode> node;
            if (settings->GetChild(TarnelCore::MakeObjectSettingsName(extractId) + "/Attributes", node)) {
                RoundTripAttributes(*node);
            }
        }
    } catch (const zyn::Exception &) {
    }
    try {
        zyn::RefCounterPtr<TarnelCore::LocVocabulary> vocabulary = new TarnelCore::LocVocabulary;
        if (vocabulary->GetHighestIdNumber() < 0) {
            std::abort();
        }
        vocabulary->GetText("ID1", "EN");
    } catch (const zyn::Exception &) {
    }
    return 0;
}
