/*
 * Builds the credits screen from its description and animates it. The constructor finds or creates
 * the logo, keeps each version text with an untouched clone as its template, reads the slide speed
 * and fade ratio, and puts the logo off screen. CalcScene then rewrites the version texts and
 * moves the logo one step before the base screen runs. Each start of the screen loop switches the
 * voice credits on or off and lays out the scroll panel again.
 */
#include "frontend/BrimCreditsScreen.h"

#include "engine/controls/TScrollPanel.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/resources/TextFormat.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/GameVersion.h"
#include "engine/standard_screens/LocalizedResourceName.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Brim {

using namespace zyn;

namespace {

const char c_Version[] = "Version";
const char * const c_VoiceObjects[] = {"Voice", "VoiceCap", "VoiceDelimiter"};

// Whether the current language's text resources hold the text that the object's settings
// path names: the resource is its first element, the id the rest.
bool HasText(const TObjectBase & object)
{
    const XmlPath path = object.GetObjectNode().GetPath();
    bool found = false;
    // A text resource that cannot be read counts as having no text, which hides the voice credits
    // instead of ending the screen.
    try {
        GetResourceText(path.RootElement(), path.SubPath(1).String(), &found);
    } catch (const Exception &) {
        return false;
    }
    return found;
}

} // namespace

BrimCreditsScreen::BrimCreditsScreen(GameContext & context, const XmlPath & path, ProgressInfo progress)
    : TModalScreen(context, progress, TScreenSettings(path, e_TScreenType::Screen, nullptr)), m_Path(path)
{
    CreateLogo();
    FindVersionTexts();
    const SettingsNode & node = GetObjectNode();
    m_Speed = node.GetFloat("LogoSlideSpeed", 50.0f);
    // A ratio of 1 or more would swing for ever, a negative one would jump across.
    m_FadeRatio = std::clamp(node.GetFloat("LogoSlidingFadeRatio", 0.5f), 0.0f, c_MaxFadeRatio);
    PlaceLogo();
}

BrimCreditsScreen::~BrimCreditsScreen() = default;

void BrimCreditsScreen::CreateLogo()
{
    RefCounterPtr<SettingsNode> placeholder;
    // The placeholder is used only when its Source is set and resolves to a non-empty name;
    // otherwise the described "Logo" image is looked up.
    if (GetObjectNode().GetChild("Placeholder/Logo", false, placeholder)) {
        const std::string source = placeholder->GetString("Source", std::string());
        const std::string resolved = source.empty() ? std::string() : ResolveLocalizedName(source);
        if (!resolved.empty()) {
            m_pLogo = new TImage(*this, *placeholder, resolved, std::string());
            AddObjects({RefCounterPtr<TObjectBase>(m_pLogo.Get())}, GetObjects());
            return;
        }
    }
    GetObjects().FindTypedObject("Logo", m_pLogo);
}

void BrimCreditsScreen::FindVersionTexts()
{
    for (const std::string & name : {std::string(c_Version), std::string(c_Version) + "1"}) {
        RefCounterPtr<TText> text;
        if (GetObjects().FindTypedObjectDeep(name, text)) {
            m_VersionTexts.push_back(text);
            // The clone keeps the described text with its version pattern, because
            // UpdateVersionTexts overwrites the shown text with the filled one.
            m_VersionTemplates.emplace_back(static_cast<TText *>(text->Clone().Get()));
        }
    }
}

void BrimCreditsScreen::PlaceLogo()
{
    // Without a logo the speed is zeroed, so StepLogo and GetLogoSpeed both treat the logo as at
    // rest.
    if (!m_pLogo) {
        m_Speed = 0.0f;
        return;
    }
    const RectT<float> logo = m_pLogo->GetGraphic()->GetPlacementRect(true);
    RectT<float> screen;
    GetScreenRect(screen);
    const float height = logo.bottom - logo.top;
    float start = 0.0f;
    if (m_Speed > 0.0f) {
        // Falling from above, the logo starts with its bottom on the screen's top edge. It first
        // swings past its rest place by its height or by the room left below it, whichever is
        // less: a logo 120 high with 80 below it gets a first limit of 80.
        m_Limit = std::min(screen.bottom - logo.bottom, height);
        start = screen.top - logo.bottom;
    } else {
        // The mirror case: the logo's top starts on the screen's bottom edge, and the limit is
        // negative.
        m_Limit = -std::min(logo.top - screen.top, height);
        start = screen.bottom - logo.top;
    }
    // With no fade the first limit is the rest place itself, so StepLogo stops the logo there on
    // arrival.
    if (m_FadeRatio == 0.0f) {
        m_Limit = 0.0f;
    }
    m_pLogo->GetGraphic()->Placement().SetTranslationY(start, e_ValueTerm::Term0);
}

float BrimCreditsScreen::GetLogoOffset() const
{
    return m_pLogo ? m_pLogo->GetGraphic()->Placement().GetTranslation().y : 0.0f;
}

void BrimCreditsScreen::Recreate(ProgressInfo progress)
{
    const RefCounterPtr<BrimCreditsScreen> replacement(new BrimCreditsScreen(GetContext(), m_Path, progress));
    HandleRecreate(replacement.Get());
}

void BrimCreditsScreen::CalcScene()
{
    UpdateVersionTexts();
    StepLogo(GetClock().GetTimeDelta());
    TModalScreen::CalcScene();
}

void BrimCreditsScreen::UpdateVersionTexts() const
{
    int major = 0;
    int minor = 0;
    int build = 0;
    GameVersion::Get(major, minor, build);
    for (std::size_t i = 0; i < m_VersionTexts.size(); ++i) {
        const std::string version =
            FormatVersionTemplate(m_VersionTemplates[i]->GetText().GetText(), major, minor, build);
        Text & shown = m_VersionTexts[i]->GetText();
        if (shown.GetText() != version) {
            shown.SetText(version, false);
        }
    }
}

void BrimCreditsScreen::StepLogo(float dt)
{
    if (!m_pLogo || std::fabs(m_Speed) <= 0.00001f) {
        return;
    }
    float y = GetLogoOffset() + dt * m_Speed;
    // At each crossing the logo turns, and the next limit is the last one mirrored and scaled by
    // the fade ratio, while the speed keeps its size. With a ratio of 0.5 and a first limit of 40,
    // the turns fall at 40, -20, 10, -5, 2.5 and -1.25. The next limit, 0.625, is under one unit,
    // so the logo is put at 0 and stopped.
    if ((m_Speed > 0.0f && y >= m_Limit) || (m_Speed < 0.0f && y <= m_Limit)) {
        y = m_Limit;
        m_Limit = m_FadeRatio * -m_Limit;
        if (std::fabs(m_Limit) < 1.0f) {
            m_Speed = 0.0f;
            y = 0.0f;
        } else {
            m_Speed = -m_Speed;
        }
    }
    m_pLogo->GetGraphic()->Placement().SetTranslationY(y, e_ValueTerm::Term0);
}

void BrimCreditsScreen::OnInitScreenLoop(bool continued)
{
    TModalScreen::OnInitScreenLoop(continued);
    // Because this runs on every start of the loop, the voice lines follow the language in use
    // whenever the screen is shown.
    ShowVoiceCredits();
}

void BrimCreditsScreen::ShowVoiceCredits() const
{
    const TObjectList & objects = GetObjects();
    RefCounterPtr<TObject> voice;
    // The "Voice" object alone decides for all three; without it all three are disabled.
    const bool visible = objects.FindTypedObjectDeep(c_VoiceObjects[0], voice) && HasText(*voice);
    for (const char * name : c_VoiceObjects) {
        RefCounterPtr<TObject> object;
        if (objects.FindTypedObjectDeep(name, object)) {
            object->SetEnabled(visible);
        }
    }
    RefCounterPtr<TScrollPanel> panel;
    if (objects.FindTypedObject("ScrollPanel", panel)) {
        // The panel is laid out again after the enabling, so that its arrangement takes the
        // changed voice lines into account.
        panel->ArrangeObjects(-1000.0f);
    }
}

} // namespace Brim
