/*
 * Holds the data directory and the language, and builds sub-loaders on first use. Xml reads
 * through Data, Settings through Xml with the registered schemas, and Text is built from the
 * language alone. Image and atlas loaders are only held here so they are dropped with the rest.
 * Changing the directory clears the whole cache and signals the sinks. Changing the language drops
 * only the texts and passes the new id to an existing data loader.
 */
#include "engine/resources/ResourceLoader.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/XmlFactory.h"

namespace zyn {
namespace {

const char c_SettingsFile[] = "ResourceLoader.xml";

} // namespace

ResourceLoader & ResourceLoader::Instance()
{
    // The factory reaches the private constructor through the friend declaration.
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ResourceLoader>();
}

ResourceLoader::ResourceLoader()
{
    WriteFrameworkRecord(e_LogRecord::Info, "ResourceLoader created.");
}

ResourceLoader::~ResourceLoader()
{
    WriteFrameworkRecord(e_LogRecord::Info, "ResourceLoader destroying.");
    DeleteSubLoaders();
    WriteFrameworkRecord(e_LogRecord::Info, "ResourceLoader destroyed.");
}

std::string ResourceLoader::GetDataDirectory()
{
    // An empty value means "not found yet", so the search runs on first call; after
    // SetDataDirectory("") it runs again.
    if (m_DataDirectory.empty()) {
        m_DataDirectory = FindDefaultDataDirectory();
    }
    return m_DataDirectory;
}

void ResourceLoader::SetDataDirectory(const std::string & directory)
{
    // The same directory again does nothing: no log, no cache clear and no signal to sinks.
    if (directory == m_DataDirectory) {
        return;
    }
    m_DataDirectory = directory;
    WriteFrameworkRecord(e_LogRecord::Info, "ResourceLoader data directory changed: " + directory);
    // Every sub-loader was built for the old directory, so all of them are dropped and the sinks
    // are told.
    ClearCache();
}

void ResourceLoader::SetLanguageId(const std::string & languageId)
{
    if (languageId == m_LanguageId) {
        return;
    }
    m_LanguageId = languageId;
    WriteFrameworkRecord(e_LogRecord::Info, "ResourceLoader language id changed: " + languageId);
    // Texts belong to one language, so they are rebuilt on the next Text() call; the other
    // sub-loaders are kept.
    m_pText.reset();
    if (m_pData) {
        m_pData->SetLanguageId(languageId);
    }
}

DataResourceLoader & ResourceLoader::Data()
{
    MutexLock lock(m_Mutex);
    if (!m_pData) {
        // Built with the language and directory current at first use; later language changes are
        // forwarded through SetLanguageId.
        m_pData = std::make_unique<DataResourceLoader>(m_LanguageId, GetDataDirectory());
    }
    return *m_pData;
}

XmlResourceLoader & ResourceLoader::Xml()
{
    if (!m_pXml) {
        // Calling Data() here builds the data loader first when needed, since the XML loader is
        // made from it.
        m_pXml = std::make_unique<XmlResourceLoader>(Data());
    }
    return *m_pXml;
}

SettingsResourceLoader & ResourceLoader::Settings()
{
    if (!m_pSettings) {
        m_pSettings = std::make_unique<SettingsResourceLoader>(Xml());
        // Schemas registered before first use are applied here, so SetSettingsSchema may come
        // before or after Settings().
        for (const auto & [root, schema] : m_SettingsSchemas) {
            m_pSettings->SetSchema(root, *schema);
        }
    }
    return *m_pSettings;
}

void ResourceLoader::SetSettingsSchema(const std::string & root, const XmlSchema & schema)
{
    MutexLock lock(m_Mutex);
    // A later call for the same root replaces the stored schema pointer.
    m_SettingsSchemas[root] = &schema;
    if (m_pSettings) {
        m_pSettings->SetSchema(root, schema);
    }
}

TextResourceLoader & ResourceLoader::Text()
{
    if (!m_pText) {
        m_pText = std::make_unique<TextResourceLoader>(m_LanguageId);
    }
    return *m_pText;
}

void ResourceLoader::ClearCache()
{
    MutexLock lock(m_Mutex);
    WriteFrameworkRecord(e_LogRecord::Info, "ResourceLoader cache clearing.");
    DeleteSubLoaders();
    CheckedXmlLoader::ForgetReported();
    WriteFrameworkRecord(e_LogRecord::Info, "ResourceLoader cache cleared.");
    // Sinks are signalled only after every sub-loader is gone, still under the lock.
    Signal(&ResourceLoaderEventSink::OnResourceLoaderCacheCleared, *this);
}

void ResourceLoader::DeleteSubLoaders()
{
    // Users first, the loaders they read through last.
    m_pText.reset();
    m_pAtlas.reset();
    m_pImage.reset();
    m_pSettings.reset();
    m_pXml.reset();
    m_pData.reset();
}

std::string ResourceLoader::FindDefaultDataDirectory()
{
    DirectoryFinder & finder = FileSystem::Instance().GetDirectoryFinder();
    const std::string folder = finder.GetApplicationDataDirectory();
    const std::string settingsFile = FindSettingsFile(folder, finder.GetApplicationName());
    std::string dataDirectory;
    // A settings file that fails to parse counts as no file. The element is appended without a
    // separator, so "/data" gives "<folder>/data". A missing or empty element gives the folder
    // itself.
    if (!settingsFile.empty() && ParseSettingsFile(settingsFile, dataDirectory)) {
        return folder + dataDirectory;
    }
    // Installed beside other programs (PREFIX/bin), a game keeps its data in PREFIX/share/PROGRAM.
    const std::string shared = folder + "/../share/" + finder.GetApplicationName();
    FileSystem & files = FileSystem::Instance();
    // Example: a program "game" in "/usr/bin" tries "/usr/bin/../share/game"; a plain file with
    // that name is not accepted.
    return files.IsExist(shared) && files.IsDirectory(shared) ? shared : folder;
}

std::string ResourceLoader::FindSettingsFile(const std::string & folder, const std::string & programName)
{
    // The program's own name comes first. Example: "game" tries "game.ResourceLoader.xml", then
    // "ResourceLoader.xml".
    for (const std::string & name : {programName + "." + c_SettingsFile, std::string(c_SettingsFile)}) {
        const std::string path = folder + "/" + name;
        if (FileSystem::Instance().IsExist(path)) {
            return path;
        }
    }
    return std::string();
}

bool ResourceLoader::ParseSettingsFile(const std::string & path, std::string & dataDirectory)
{
    try {
        RefCounterPtr<XmlNode> root;
        XmlFactory::LoadFromFile(path, root);
        dataDirectory = root->GetString("DataDirectory", std::string());
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace zyn
