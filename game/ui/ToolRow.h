#pragma once

#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/sprites/AnimateTraveling.h"
#include "engine/runtime/Point.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/tobjects/TButtonEventSink.h"
#include "game/ui/OfferTutorial.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {
class ScreenManager;
class SettingsNode;
class TButton;
class TImage;
class TObject;
class TPanel;
class TParticleEmitter;
class Tooltip;
} // namespace zyn

namespace TarnelCore {

class GameState;
class TutorialPopup;

// The slots of the tools on the in-game panel, one per tool of the tool manager, side by
// side: an apply button whose caption is the amount held, a buy button, three state images,
// an active effect, for the tools named in "Tools" a special-search effect, and an optional
// trail ("Trail_" + tool) that flies from the apply button to the time bar. It applies tools,
// opens the tool popup to buy them, shows their tooltips and offers the tool tutorials.
//
// Everything is made from the "UI" panel's samples: "Samples/ApplyToolButton",
// "Samples/BuyToolButton", "Samples/ToolImage" (sprites tool + "_a", "_i", "_d" of the sample's atlas),
// "Samples/ToolIsActive" and "Samples/SpecialSearchActive", "Samples/Offset" (51) apart. The
// captions take "Properties/ToolFontActive" while the tool is held and
// "Properties/ToolFontNotAvailable" while not; with either missing the row leaves the
// buttons as described.
class ToolRow : public zyn::TButtonEventSink {
public:
    struct Entry {
        std::string name;
        zyn::RefCounterPtr<zyn::TButton> apply;
        zyn::RefCounterPtr<zyn::TButton> buy;
        zyn::RefCounterPtr<zyn::TImage> available;
        zyn::RefCounterPtr<zyn::TImage> noAmount;
        zyn::RefCounterPtr<zyn::TImage> unavailable;
        zyn::RefCounterPtr<zyn::TParticleEmitter> active;
        // Null without a trail object.
        zyn::RefCounterPtr<zyn::TParticleEmitter> trail;
        // Null while no trail flies.
        zyn::RefCounterPtr<zyn::AnimateTraveling> travel;
        // What the caption shows, so that an unchanged amount or font costs no new layout.
        std::int32_t shownAmount = -1;
        zyn::BitmapFont * shownFont = nullptr;
    };

    // Builds the row into the panel; throws when a sample is missing. trailTarget is where
    // the trails fly to. tutorialTemplate may be null: no tutorials.
    ToolRow(zyn::TPanel & ui, GameState & state, zyn::ScreenManager & manager, TutorialPopup * tutorialTemplate,
            zyn::Tooltip & tooltip, const zyn::TImage & trailTarget);
    ~ToolRow() override;
    ToolRow(const ToolRow &) = delete;
    ToolRow & operator=(const ToolRow &) = delete;

    // Advances the trails and shows the amounts and states.
    void Update(float dt);
    // Offers the tool tutorials that are due; once a frame while a search runs.
    void OfferToolTutorials(float dt);
    // A new collector: the apply buttons of tools that cannot be used here are disabled and
    // no trail flies any more.
    void OnCollectorChanged();
    // Starts or stops the tool's active effect; names without a slot are ignored.
    void SetToolActive(const std::string & tool, bool active);
    // Only when the tool has a trail and none of its trails flies.
    void StartToolTrail(const std::string & tool);
    // Restarts or stops the special-search effects.
    void SetSpecialSearchEffects(bool on) const;
    // While a starred object is searched: the star progress bar, then the tools.
    void OfferStarObjectTutorials(zyn::TImage & starProgress);
    bool OfferMagnifierTutorial();
    // Shows the popup of the tool over the screen shade.
    void OpenToolPopup(const std::string & tool);
    // The tooltip of the tool whose button lies under the window point, else none.
    void UpdateTooltip(const zyn::PointT<int> & windowPoint) const;

    void OnButtonClick(zyn::TButton & button) override;
    void OnButtonClickEx(zyn::TButton & button, zyn::e_MouseButton mouseButton) override;

    // Null for a tool without a slot.
    const Entry * FindEntry(const std::string & tool) const;
    const std::vector<Entry> & GetEntries() const { return m_Entries; }

private:
    // An offer built once, with its flag, so that asking on every frame builds nothing.
    struct Tutorial {
        TutorialOffer offer;
        std::string flag;
    };
    enum TutorialIndex { ToolsTutorial, StarObjectTutorial, StarObjectToolsTutorial, BuyTool1Tutorial,
                         LanternTutorial, MagnifierTutorial, TutorialCount };

    struct Samples {
        zyn::RefCounterPtr<zyn::SettingsNode> apply;
        zyn::RefCounterPtr<zyn::SettingsNode> buy;
        zyn::RefCounterPtr<zyn::SettingsNode> image;
        zyn::RefCounterPtr<zyn::SettingsNode> active;
        zyn::RefCounterPtr<zyn::SettingsNode> specialSearch;
    };

    void AddEntry(const Samples & samples, const std::string & tool, float x, bool specialSearch);
    Entry * FindEntryOf(const zyn::TButton & button);
    Entry * FindMutableEntry(const std::string & tool);
    void AdvanceTrails(float dt);
    void UpdateEntry(Entry & entry) const;
    void OfferBuyToolTutorial(float dt);
    // The tutorial pointing at the object; false without one.
    bool OfferTutorialAt(TutorialIndex index, zyn::TObject * target);
    // "tutorial_buytools": on every click on an empty tool, unless another tutorial is open.
    bool ShowBuyToolsTutorial(zyn::TButton & buyButton);
    // The apply button of the tool; null without a slot.
    zyn::TButton * ApplyButtonOf(const std::string & tool) const;
    zyn::TButton * BuyButtonOf(const std::string & tool) const;
    bool IsToolUsableHere(const std::string & tool) const;

    zyn::TPanel & m_Panel;
    GameState & m_GameState;
    zyn::ScreenManager & m_Manager;
    zyn::ScreenRefCounterPtr<TutorialPopup> m_pTutorialTemplate;
    zyn::Tooltip & m_Tooltip;
    const zyn::TImage & m_TrailTarget;
    std::vector<Entry> m_Entries;
    std::vector<zyn::RefCounterPtr<zyn::TParticleEmitter>> m_SpecialSearchEffects;
    zyn::RefCounterPtr<zyn::BitmapFont> m_pActiveFont;
    zyn::RefCounterPtr<zyn::BitmapFont> m_pNotAvailableFont;
    std::vector<Tutorial> m_Tutorials;
    // The tool that the buying tutorial teaches; a string once, not on every frame.
    const std::string m_BuyTutorialTool = "tool_5";
    float m_BuyToolCountdown = 15.0f;
};

} // namespace TarnelCore
