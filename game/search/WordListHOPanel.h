#pragma once

#include "game/search/HOPanel.h"

#include <map>
#include <set>
#include <vector>

namespace zyn {
class TImage;
class TParticleEmitter;
class TText;
}

namespace TarnelCore {

// The word list: entries as words on the slots "ItemText1", "ItemText2", ..., each with its
// strike "ItemStrike" + number. A done entry is struck; when another entry waits for room the
// slot fades out and the waiting entry fades in, with the "NewWord" particles; otherwise the
// struck entry stays at "StrikeFadeLevel".
class WordListHOPanel : public HOPanel {
public:
    // Throws when a slot has no strike.
    WordListHOPanel(zyn::Screen & screen, zyn::ProgressInfo progress);
    ~WordListHOPanel() override;

    void Render() override;
    int GetTaskType() const override { return 0; }
    void CreateItemBinding(zyn::RefCounterPtr<PositionBinding> & binding) const override;
    bool IsItemPanel() const override { return true; }

    void OnSearchObjectCollected(HOCollector & collector, int item) override;
    void OnLanguageChange(zyn::Locale & locale, bool temporary) override;

    int GetSlotCount() const { return static_cast<int>(m_Texts.size()); }
    // The item that the slot shows; -1 when none.
    int GetSlotItem(int slot) const { return m_SlotItems[slot]; }
    zyn::TText & GetItemText(int slot) const { return *m_Texts[slot]; }
    zyn::TImage & GetStrike(int slot) const { return *m_Strikes[slot]; }

protected:
    void UpdateItems(float dt) override;
    void OnCollectorChanged() override;

private:
    // A copy of the "NewWord" particles over a text that fades in.
    struct NewWordCopy {
        zyn::RefCounterPtr<zyn::TParticleEmitter> emitter;
        zyn::RefCounterPtr<zyn::TText> text;
    };

    void FillSlots();
    void RefreshTexts();
    void ShowItem(int slot, int item);
    void SetItemText(int slot) const;
    void LayoutStrike(int slot) const;
    void CutStrike(int slot, float length) const;
    void ShowStruck(int slot) const;
    void StartStrike(int slot);
    float GetStrikeLength(int slot) const;
    bool IsCalm() const;
    void UpdateStrikes(float dt);
    void UpdateStruckSlots(float dt);
    void UpdateFadeIn(float dt);
    void UpdateWaitingSlots(float dt);
    void UpdateNewWords(float dt);
    void StartNewWord(int slot);

    std::vector<zyn::RefCounterPtr<zyn::TText>> m_Texts;
    std::vector<zyn::RefCounterPtr<zyn::TImage>> m_Strikes;
    std::vector<int> m_SlotItems;
    zyn::RefCounterPtr<zyn::TSound> m_pSoundScratch;
    zyn::RefCounterPtr<zyn::TSound> m_pSoundNewTask;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pNewWord;
    std::map<int, float> m_Striking;
    std::set<int> m_Waiting;
    std::set<int> m_FadingIn;
    std::set<int> m_Struck;
    std::vector<NewWordCopy> m_NewWords;
    float m_StrikeAnimationTime;
    float m_StrikeExtraWidth;
    float m_StrikeFadeLevel;
};

} // namespace TarnelCore
