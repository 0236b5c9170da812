/*
 * Exercises the Locale singleton. The tests cover how LoadLocale picks a language from a stored
 * choice, the system's LANG variable or a standard id, and how temporary changes reach the
 * ResourceLoader and the event sinks before they are committed or cancelled. They also cover the
 * mapping between system language names and ids and the "{lng}" wildcard. The fixture unsets
 * LC_ALL and LC_MESSAGES for the test, so among these variables only LANG is set. It writes a
 * framework text file and two flag files into a game data folder, read through GetFrameworkText
 * and the ResourceLoader's data loader.
 */
#include "engine/resources/Locale.h"
#include "engine/resources/LocaleWildcard.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/InputStream.h"

#include "support/FakePersistLocale.h"
#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace zyn {
namespace {

using test::FakePersistLocale;
using test::TextDocument;

class Listener : public LocaleEventSink {
public:
    // The sink joins either the early or the ordinary event source, as chosen by `early`.
    Listener(const std::string & name, std::vector<std::string> & events, bool early) : m_Name(name), m_Events(events)
    {
        Locale::Instance().GetEventSource(early).AddSink(*this);
    }
    ~Listener() override
    {
        // The sink is removed from both sources, so nothing depends on which one it joined. A sink
        // left registered would leave the singleton with a dangling reference.
        Locale::Instance().GetEventSource(true).RemoveSink(*this);
        Locale::Instance().GetEventSource(false).RemoveSink(*this);
    }

    void OnLanguageChange(Locale & locale, bool temporary) override
    {
        // Listeners fetch their texts again when they hear of a change.
        m_Events.push_back(m_Name + (temporary ? " temporary " : " committed ") + locale.GetLanguageId() + " " +
                           GetFrameworkText("Hello"));
    }

private:
    std::string m_Name;
    std::vector<std::string> & m_Events;
};

// Only an exact Info record with this text counts.
bool Logged(const test::LogCapture & log, const std::string & text)
{
    const auto & records = log.Records();
    return std::find(records.begin(), records.end(), std::make_pair(e_LogRecord::Info, text)) != records.end();
}

class LocaleTest : public testing::Test {
protected:
    LocaleTest()
    {
        m_Data.Write("xml/text_framework.xml",
            TextDocument("<Hello><EN>Hello</EN><DE>Hallo</DE><FR>Salut</FR><BR>Oi</BR></Hello>"));
        m_Data.Write("images/flag_EN.txt", "english flag");
        m_Data.Write("images/flag_DE.txt", "german flag");
    }

    std::string ReadLocalized(const std::string & locator)
    {
        RefCounterPtr<InputStream> stream;
        if (!ResourceLoader::Instance().Data().OpenDataStream(locator, stream)) {
            return "(none)";
        }
        std::string text;
        stream->ReadAll(text);
        return text;
    }

    test::ScopedEnvironment m_Messages{"LC_MESSAGES", nullptr};
    test::ScopedEnvironment m_All{"LC_ALL", nullptr};
    test::GameDataFolder m_Data;
};

TEST_F(LocaleTest, AStartUnderAGermanSystemShowsTheGermanTextsAsSelected)
{
    test::ScopedEnvironment lang("LANG", "de_DE.UTF-8");
    FakePersistLocale persist({"EN", "DE"}, "EN", true, "");
    Locale & locale = Locale::Instance();
    locale.LoadLocale(persist);
    EXPECT_EQ(locale.GetLanguageId(), "DE");
    EXPECT_TRUE(locale.IsLanguageSelected());
    EXPECT_TRUE(locale.IsLanguageSelectionActive());
    EXPECT_EQ(GetFrameworkText("Hello"), "Hallo");
    EXPECT_EQ(ReadLocalized("images/flag_{lng}.txt"), "german flag");
    LanguageSettings settings;
    locale.GetLanguageSettings("DE", settings);
    // German is set to show only capitals.
    EXPECT_TRUE(settings.OnlyCapitals);
    locale.GetLanguageSettings("XX", settings);
    // An unknown id overwrites the earlier result with defaults: not capitals only, left to right.
    EXPECT_FALSE(settings.OnlyCapitals);
    EXPECT_TRUE(settings.LeftToRight);
}

TEST_F(LocaleTest, TheLanguageComesFromTheChoiceTheSystemOrTheStandard)
{
    // `active` says whether the stored choice `stored` is honoured; `system` is put into LANG;
    // `id` and `selected` are the expected results.
    struct Case {
        std::vector<std::string> languages;
        const char * standard;
        bool active;
        const char * stored;
        const char * system;
        const char * id;
        bool selected;
    };
    const Case cases[] = {
        {{"EN", "DE", "FR"}, "EN", true, "", "de_DE.UTF-8", "DE", true},
        {{"EN", "DE", "FR"}, "EN", true, "", "es_ES", "EN", true},
        {{"DE", "FR"}, "EN", true, "", "es_ES", "DE", true},
        {{"EN", "DE"}, "EN", true, "", "C", "EN", false},
        {{"EN", "DE", "FR"}, "EN", true, "FR", "de_DE", "FR", true},
        {{"EN", "DE", "FR"}, "EN", false, "FR", "de_DE", "DE", true},
        {{"EN", "BR"}, "EN", true, "", "pt_BR.UTF-8", "BR", true},
        {{"EN", "PT", "BR"}, "EN", true, "", "pt_PT.UTF-8", "PT", true},
        {{"EN", "SE"}, "EN", true, "", "sv_SE.UTF-8", "SE", true},
        {{}, "EN", true, "", "de_DE", "EN", true},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.stored);
        test::ScopedEnvironment lang("LANG", c.system);
        FakePersistLocale persist(c.languages, c.standard, c.active, c.stored);
        Locale::Instance().LoadLocale(persist);
        EXPECT_EQ(Locale::Instance().GetLanguageId(), c.id);
        // Loading also passes the chosen id to the ResourceLoader.
        EXPECT_EQ(ResourceLoader::Instance().GetLanguageId(), c.id);
        EXPECT_EQ(Locale::Instance().IsLanguageSelected(), c.selected);
    }
}

TEST_F(LocaleTest, ASingleLanguageOffersNoChoice)
{
    test::ScopedEnvironment lang("LANG", "de_DE");
    // A single-language store fixes "FR" whatever LANG says and offers no choice.
    impl::PersistLocaleSingleLanguageImpl persist("FR");
    Locale::Instance().LoadLocale(persist);
    EXPECT_EQ(Locale::Instance().GetLanguageId(), "FR");
    EXPECT_EQ(Locale::Instance().GetLanguages(), std::vector<std::string>{"FR"});
    EXPECT_FALSE(Locale::Instance().IsLanguageSelectionActive());
    EXPECT_EQ(GetFrameworkText("Hello"), "Salut");
}

TEST_F(LocaleTest, TemporaryChangesShowTextsUntilCommittedOrCancelled)
{
    test::ScopedEnvironment lang("LANG", "en_GB");
    FakePersistLocale persist({"EN", "DE", "FR"}, "EN", true, "");
    Locale & locale = Locale::Instance();
    locale.LoadLocale(persist);
    std::vector<std::string> events;
    // The ordinary listener registers first, yet the expected events put early sinks before
    // ordinary ones each time.
    Listener ordinary("ordinary", events, false);
    Listener early("early", events, true);
    test::LogCapture log;

    // From "EN" in {EN, DE, FR}, -1 wraps round to "FR". Only the ResourceLoader and the texts
    // switch; the committed id stays "EN".
    locale.ChangeLanguage(-1, true);
    EXPECT_EQ(locale.GetLanguageId(), "EN");
    EXPECT_EQ(ResourceLoader::Instance().GetLanguageId(), "FR");
    EXPECT_EQ(GetFrameworkText("Hello"), "Salut");
    // Passing true cancels: the texts return to English, and the sinks hear this as a temporary
    // change.
    locale.ApplyTemporaryLanguage(true);
    EXPECT_EQ(GetFrameworkText("Hello"), "Hello");

    locale.ChangeLanguage(1, true);
    EXPECT_EQ(ReadLocalized("images/flag_{lng}.txt"), "german flag");
    // Passing false commits "DE", the one event that reports "committed".
    locale.ApplyTemporaryLanguage(false);
    EXPECT_EQ(locale.GetLanguageId(), "DE");
    // A repeated commit and setting the id already in use add no events, as the eight expected
    // entries show.
    locale.ApplyTemporaryLanguage(false);
    locale.SetLanguageId("DE", false);

    // Two events per change: cancel, temporary German, commit, each with early before ordinary.
    EXPECT_EQ(events, (std::vector<std::string>{"early temporary EN Salut", "ordinary temporary EN Salut",
                          "early temporary EN Hello", "ordinary temporary EN Hello", "early temporary EN Hallo",
                          "ordinary temporary EN Hallo", "early committed DE Hallo", "ordinary committed DE Hallo"}));
    EXPECT_TRUE(Logged(log, "Language changed. Id: EN Temporary: 1"));
    EXPECT_TRUE(Logged(log, "Language changed. Id: DE Temporary: 0"));
    EXPECT_TRUE(Logged(log, "LogEvent: 'Language changed' with parameters: DE"));

    // An id that is not offered keeps the committed language.
    locale.SetLanguageId("XX", true);
    EXPECT_EQ(ResourceLoader::Instance().GetLanguageId(), "DE");
}

TEST_F(LocaleTest, AnyOffsetStepsToALanguageInsideTheList)
{
    test::ScopedEnvironment lang("LANG", "en_GB");
    FakePersistLocale persist({"EN", "DE", "FR"}, "EN", true, "");
    Locale & locale = Locale::Instance();
    locale.LoadLocale(persist);
    const std::pair<int, const char *> steps[] = {
        {1, "DE"}, {2, "FR"}, {3, "EN"}, {-1, "FR"}, {-4, "FR"}, {7, "DE"}, {INT_MAX, "DE"}, {INT_MIN, "DE"}};
    for (const auto & step : steps) {
        SCOPED_TRACE(step.first);
        locale.ChangeLanguage(step.first, true);
        EXPECT_EQ(ResourceLoader::Instance().GetLanguageId(), step.second);
        // Cancelling after each step makes every offset start again from "EN".
        locale.ApplyTemporaryLanguage(true);
    }
    EXPECT_EQ(locale.GetLanguageId(), "EN");
}

TEST_F(LocaleTest, SystemNamesAndTheLanguageWildcard)
{
    const std::pair<const char *, const char *> names[] = {
        {"SV", "SE"}, {"SVE", "SE"}, {"PT", "PT"}, {"PTB", "BR"}, {"JPN", "JP"}, {"de", "DE"}, {"", ""}};
    for (const auto & name : names) {
        EXPECT_EQ(Locale::SystemLanguageNameToLanguageId(name.first), name.second) << name.first;
    }
    EXPECT_EQ(Locale::LanguageIdToSystemLanguageName("BR"), "PTB");
    EXPECT_EQ(Locale::LanguageIdToSystemLanguageName("DE"), "DE");

    impl::PersistLocaleSingleLanguageImpl persist("FR");
    Locale::Instance().LoadLocale(persist);
    // Only the lowercase "{lng}" counts as the wildcard.
    EXPECT_TRUE(LocaleWildcard::IsWildcard("a{lng}"));
    EXPECT_FALSE(LocaleWildcard::IsWildcard("a{LNG}"));
    // An empty id means the current language, "FR" as just loaded, and every occurrence is
    // replaced.
    EXPECT_EQ(LocaleWildcard::Replace("{lng}/x_{lng}.png", ""), "FR/x_FR.png");
    EXPECT_EQ(LocaleWildcard::Replace("{lng}/x_{lng}.png", "DE"), "DE/x_DE.png");
}

} // namespace
} // namespace zyn
