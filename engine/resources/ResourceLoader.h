#pragma once

#include "engine/resources/DataResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/resources/XmlResourceLoader.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/Mutex.h"

#include <map>
#include <memory>
#include <string>

namespace zyn {

class AtlasResourceLoader;
class ImageResourceLoader;
class ResourceLoader;
class SettingsResourceLoader;
class XmlSchema;

class ResourceLoaderEventSink {
public:
    virtual ~ResourceLoaderEventSink() = default;
    // Caches built on resources drop what they hold.
    virtual void OnResourceLoaderCacheCleared(ResourceLoader & /*loader*/) {}
};

// The one way to the game's resources: knows the data directory and the language, and makes
// the sub-loaders on first use. Clearing the cache drops every sub-loader with what it holds;
// references to sub-loaders become invalid then, so callers fetch them again.
class ResourceLoader : public FrameworkSingleton, public EventSourceT<ResourceLoaderEventSink> {
public:
    // A sub-loader of a higher layer (pictures, atlases), held here only to be dropped with the
    // cache: resources includes nothing of graphics, so graphics defines Image() and Atlas().
    class UpperLoader {
    public:
        virtual ~UpperLoader() = default;
    };

    static ResourceLoader & Instance();

    // Found on first use from "<program>.ResourceLoader.xml" or "ResourceLoader.xml" beside
    // the program (element "DataDirectory", appended to the program's folder); else
    // "../share/<program>" from the program's folder when it exists, else the program's folder.
    std::string GetDataDirectory();
    void SetDataDirectory(const std::string & directory);
    std::string GetLanguageId() const { return m_LanguageId; }
    void SetLanguageId(const std::string & languageId);

    DataResourceLoader & Data();
    XmlResourceLoader & Xml();
    ImageResourceLoader & Image();
    SettingsResourceLoader & Settings();
    // The schema (which must outlive the loader) through which the settings loader reads the
    // root's file from now on, also after the cache is cleared (see
    // SettingsResourceLoader::SetSchema). The game gives its settings documents' schemas here.
    void SetSettingsSchema(const std::string & root, const XmlSchema & schema);
    // The texts of the current language; a change of language drops them.
    TextResourceLoader & Text();
    // The sprite atlases, kept until the cache is cleared; a language change keeps them.
    AtlasResourceLoader & Atlas();

    void ClearCache();

private:
    friend class zyn::FrameworkSingletonFactory;
    ResourceLoader();
    ~ResourceLoader() override;

    void DeleteSubLoaders();
    static std::string FindDefaultDataDirectory();
    static std::string FindSettingsFile(const std::string & folder, const std::string & programName);
    static bool ParseSettingsFile(const std::string & path, std::string & dataDirectory);

    std::string m_DataDirectory;
    std::string m_LanguageId;
    std::unique_ptr<DataResourceLoader> m_pData;
    std::unique_ptr<XmlResourceLoader> m_pXml;
    std::unique_ptr<UpperLoader> m_pImage;
    std::unique_ptr<SettingsResourceLoader> m_pSettings;
    std::map<std::string, const XmlSchema *> m_SettingsSchemas;
    std::unique_ptr<TextResourceLoader> m_pText;
    std::unique_ptr<UpperLoader> m_pAtlas;
    Mutex m_Mutex;
};

} // namespace zyn
