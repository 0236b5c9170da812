/*
 * Shows a trophy's icon in a small popup that closes itself after a set time. Show creates a new
 * popup from a template's context and cloned settings and calls Present. Present adds the icon and
 * opens the popup through the manager, which fills m_Id. CalcScene counts down while m_Id is in
 * use. Close frees m_Id and then asks the manager to close the popup.
 */
#include "game/ui/TrophyIconPopup.h"

#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "game/trophies/TrophyInfo.h"

namespace TarnelCore {

TrophyIconPopup::TrophyIconPopup(zyn::GameContext & context, zyn::ProgressInfo progress,
                                 const zyn::TScreenSettings & settings)
    : TModalScreen(context, progress, settings)
{
}

TrophyIconPopup::~TrophyIconPopup() = default;

zyn::RefCounterPtr<TrophyIconPopup> TrophyIconPopup::Show(const TrophyInfo & trophy,
                                                          const TrophyIconPopup & templatePopup,
                                                          zyn::ScreenManager & manager)
{
    const zyn::RefCounterPtr<TrophyIconPopup> popup(new TrophyIconPopup(
        templatePopup.GetContext(), zyn::ProgressInfo::NoProgress(), templatePopup.CloneScreenSettings()));
    popup->Present(manager, trophy);
    return popup;
}

void TrophyIconPopup::Present(zyn::ScreenManager & manager, const TrophyInfo & trophy)
{
    m_pManager = &manager;
    zyn::RefCounterPtr<zyn::SettingsNode> placeholder;
    // Without a placeholder the popup shows only its other objects.
    if (GetObjectNode().GetChild("Placeholder/Icon", false, placeholder)) {
        const zyn::RefCounterPtr<zyn::TImage> icon(
            new zyn::TImage(*this, *placeholder, std::string(), trophy.GetName() + "_a"));
        zyn::AddObjects(zyn::TObjectList::Objects{icon.Get()}, GetObjects());
    }
    m_Remaining = GetPropertiesNode()->GetFloat("ShowTime", 2.0f);
    manager.ShowPopup(*this, m_Id);
}

void TrophyIconPopup::CalcScene()
{
    TModalScreen::CalcScene();
    // Once the popup is closed the timer stops, so Close is not called again.
    if (m_Id.IsFree()) {
        return;
    }
    m_Remaining -= GetClock().GetTimeDelta();
    if (m_Remaining <= 0.0f) {
        Close();
    }
}

void TrophyIconPopup::Close()
{
    if (m_Id.IsFree()) {
        return;
    }
    // Closing lets the manager drop this popup; it stays alive until this call is over.
    const zyn::RefCounterPtr<TrophyIconPopup> self(this);
    const zyn::ScreenId id = m_Id;
    // m_Id is freed before ClosePopup, so a CalcScene or Close reached while the popup is closing
    // sees it as already closed.
    m_Id.SetFree();
    m_pManager->ClosePopup(id, true);
}

} // namespace TarnelCore
