/*
 * Shows a word list in a fixed set of text slots, each with a strike image, and animates entries
 * as they are collected. A slot holds an item index or -1, and items that do not fit wait in
 * m_Pending. A collected item's strike grows in m_Striking; the slot then either fades to the
 * strike level and stays (m_Struck), or fades out (m_Waiting) to take the next pending item, which
 * fades in (m_FadingIn) under a cloned particle effect. UpdateItems advances these states every
 * frame, and completion is reported once the panel is calm.
 */
#include "game/search/WordListHOPanel.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TSound.h"
#include "engine/tobjects/TText.h"
#include "game/locations/LocObject.h"
#include "game/search/GameStarSupport.h"
#include "game/search/SearchPoolHOCollector.h"
#include "game/services/PositionBindingTObject.h"

#include <algorithm>

namespace TarnelCore {
namespace {

const char c_Node[] = "project/Screens/GameUI/HOModi/TPanel/WordList";
constexpr zyn::e_ValueTerm c_Term = zyn::e_ValueTerm::Term0;

} // namespace

WordListHOPanel::WordListHOPanel(zyn::Screen & screen, zyn::ProgressInfo progress) : HOPanel(screen, c_Node, progress)
{
    const zyn::TObjectList & objects = GetPanel().GetObjects();
    m_pSoundScratch = FindSound("SoundHOScratch");
    m_pSoundNewTask = FindSound("SoundHONewTask");
    // Slots are numbered from 1 and end at the first missing ItemText; each slot expects an
    // ItemStrike of the same number.
    for (int n = 1;; ++n) {
        zyn::RefCounterPtr<zyn::TText> text;
        if (!objects.FindTypedObject("ItemText" + std::to_string(n), text)) {
            break;
        }
        text->SetDetachedFromXml(true);
        zyn::RefCounterPtr<zyn::TImage> strike;
        objects.GetTypedObject("ItemStrike" + std::to_string(n), strike);
        m_Texts.push_back(text);
        m_Strikes.push_back(strike);
    }
    m_SlotItems.assign(m_Texts.size(), -1);
    if (objects.FindTypedObject("NewWord", m_pNewWord)) {
        // The template is taken out of the panel's objects so it is not shown itself; StartNewWord
        // clones it.
        GetPanel().GetObjects().ReleaseObject(m_pNewWord.Get());
    }
    const std::string properties = std::string(c_Node) + "/Properties";
    const zyn::RefCounterPtr<zyn::SettingsNode> settings = zyn::EasySettings(properties);
    // Times that are not above 0 would leave a strike or a fade unfinished for ever.
    m_StrikeAnimationTime = ReadPositiveFloat(properties, "StrikeAnimationTime", 2.0f);
    m_StrikeExtraWidth = settings->GetFloat("StrikeExtraWidth", 10.0f);
    // E.g. a FadeTime of 0.5 gives a speed of 2, so a fade across the full alpha range takes half
    // a second.
    SetFadeSpeed(1.0f / ReadPositiveFloat(properties, "FadeTime", 1.0f));
    m_StrikeFadeLevel = settings->GetFloat("StrikeFadeLevel", 0.3f);
}

WordListHOPanel::~WordListHOPanel() = default;

void WordListHOPanel::Render()
{
    for (const NewWordCopy & copy : m_NewWords) {
        copy.emitter->Render();
    }
}

void WordListHOPanel::CreateItemBinding(zyn::RefCounterPtr<PositionBinding> & binding) const
{
    // A panel without text slots gives a null binding; otherwise the first slot's text serves as
    // the position.
    binding = m_Texts.empty() ? nullptr : new PositionBindingTObject(*m_Texts.front());
}

void WordListHOPanel::OnCollectorChanged()
{
    // Slots are filled before the texts are refreshed, so the texts are set only once each slot
    // knows its item.
    CountListObjects();
    FillSlots();
    RefreshTexts();
}

void WordListHOPanel::ShowItem(int slot, int item)
{
    m_SlotItems[slot] = item;
    const zyn::RefCounterPtr<PositionBinding> binding(new PositionBindingTObject(*m_Texts[slot]));
    GetListCollector()->ActivateItem(this, item, binding.Get());
}

void WordListHOPanel::FillSlots()
{
    // Every animation state is dropped, so a collector change never continues an old strike or
    // fade.
    std::fill(m_SlotItems.begin(), m_SlotItems.end(), -1);
    m_Pending.clear();
    m_Striking.clear();
    m_Waiting.clear();
    m_FadingIn.clear();
    m_Struck.clear();
    SearchPoolHOCollector * collector = GetListCollector();
    if (!collector) {
        return;
    }
    const int count = collector->GetItemCount();
    std::vector<int> doneSlots;
    int item = 0;
    // The first slots take the first items in order, done or not; done ones are noted so that
    // later items can replace them.
    for (; item < count && item < GetSlotCount(); ++item) {
        ShowItem(item, item);
        if (collector->IsItemDone(item)) {
            doneSlots.push_back(item);
        }
    }
    auto freeSlot = doneSlots.begin();
    // E.g. 3 slots and 5 items with item 1 done: item 3 takes slot 1 if it is not done, and item 4
    // waits in m_Pending. Done items past the slots are skipped.
    for (; item < count; ++item) {
        if (collector->IsItemDone(item)) {
            continue;
        }
        if (freeSlot == doneSlots.end()) {
            m_Pending.insert(item);
            continue;
        }
        ShowItem(*freeSlot++, item);
    }
}

void WordListHOPanel::SetItemText(int slot) const
{
    m_Texts[slot]->GetText().SetText(GetListCollector()->GetItemText(m_SlotItems[slot]), false);
}

void WordListHOPanel::RefreshTexts()
{
    for (int slot = 0; slot < GetSlotCount(); ++slot) {
        zyn::TText & text = *m_Texts[slot];
        const int item = m_SlotItems[slot];
        if (item < 0) {
            text.SetEnabled(false);
            m_Strikes[slot]->SetEnabled(false);
            continue;
        }
        SetItemText(slot);
        text.SetEnabled(true);
        SetAlpha(GraphicOf(text), 1.0f);
        // A done item is shown struck at once at the fade level, without the strike animation.
        if (GetListCollector()->IsItemDone(item)) {
            ShowStruck(slot);
        } else {
            m_Strikes[slot]->SetEnabled(false);
        }
    }
}

float WordListHOPanel::GetStrikeLength(int slot) const
{
    return m_Texts[slot]->GetText().GetMeasuredWidth() + m_StrikeExtraWidth;
}

void WordListHOPanel::CutStrike(int slot, float length) const
{
    zyn::Sprite & sprite = *m_Strikes[slot]->GetSprite();
    sprite.SetClipRect(zyn::RectT<int>(0, 0, static_cast<int>(length), sprite.GetHeight()));
}

void WordListHOPanel::LayoutStrike(int slot) const
{
    const float length = GetStrikeLength(slot);
    zyn::Sprite & sprite = *m_Strikes[slot]->GetSprite();
    // Centres the strike within its sprite: a 300-pixel sprite and a 190-pixel strike are shifted
    // by 55.
    sprite.Placement().SetTranslationX((static_cast<float>(sprite.GetWidth()) - length) / 2.0f, c_Term);
    CutStrike(slot, length);
}

void WordListHOPanel::ShowStruck(int slot) const
{
    LayoutStrike(slot);
    m_Strikes[slot]->SetEnabled(true);
    SetAlpha(GraphicOf(*m_Strikes[slot]), m_StrikeFadeLevel);
    SetAlpha(GraphicOf(*m_Texts[slot]), m_StrikeFadeLevel);
}

void WordListHOPanel::StartStrike(int slot)
{
    LayoutStrike(slot);
    // Clipped back to zero so that the strike grows from the left during UpdateStrikes.
    CutStrike(slot, 0.0f);
    m_Strikes[slot]->SetEnabled(true);
    SetAlpha(GraphicOf(*m_Strikes[slot]), 1.0f);
    m_Striking[slot] = 0.0f;
    PlaySound(m_pSoundScratch.Get(), true);
}

void WordListHOPanel::OnSearchObjectCollected(HOCollector & /*collector*/, int item)
{
    SearchPoolHOCollector * collector = GetListCollector();
    if (!collector) {
        return;
    }
    CountCollected();
    const auto shown = std::find(m_SlotItems.begin(), m_SlotItems.end(), item);
    const int slot = shown == m_SlotItems.end() ? -1 : static_cast<int>(shown - m_SlotItems.begin());
    // A pending item is dropped from the queue on any collection, done or not, so it never gets a
    // slot.
    m_Pending.erase(item);
    if (slot < 0) {
        return;
    }
    if (collector->IsItemDone(item)) {
        StartStrike(slot);
        // The slot of a done item leaves every other state, so only the strike animates it.
        m_Struck.erase(slot);
        m_Waiting.erase(slot);
        m_FadingIn.erase(slot);
    }
    // The count in front of the name may have changed.
    SetItemText(slot);
}

void WordListHOPanel::OnLanguageChange(zyn::Locale & /*locale*/, bool temporary)
{
    if (!temporary) {
        RefreshTexts();
    }
}

bool WordListHOPanel::IsCalm() const
{
    if (!m_Pending.empty() || !m_Striking.empty() || !m_FadingIn.empty() || !m_Struck.empty()) {
        return false;
    }
    return std::all_of(m_Texts.begin(), m_Texts.end(), [this](const zyn::RefCounterPtr<zyn::TText> & text) {
        // Every enabled text must be at or below the strike level; a text still at full alpha
        // keeps the panel busy.
        return !text->IsEnabled() || GetAlpha(GraphicOf(*text)) <= m_StrikeFadeLevel;
    });
}

void WordListHOPanel::UpdateItems(float dt)
{
    // Strikes run first, so a strike that finishes this frame starts its fade in the same frame.
    UpdateStrikes(dt);
    UpdateStruckSlots(dt);
    UpdateFadeIn(dt);
    UpdateWaitingSlots(dt);
    UpdateNewWords(dt);
}

void WordListHOPanel::UpdateStrikes(float dt)
{
    if (m_Striking.empty()) {
        return;
    }
    for (auto striking = m_Striking.begin(); striking != m_Striking.end();) {
        const int slot = striking->first;
        const float target = GetStrikeLength(slot);
        // The strike grows by its full length per StrikeAnimationTime: 190 pixels over 2 seconds
        // is 95 per second, capped at the length.
        striking->second = std::min(striking->second + target / m_StrikeAnimationTime * dt, target);
        CutStrike(slot, striking->second);
        if (striking->second < target) {
            ++striking;
            continue;
        }
        striking = m_Striking.erase(striking);
        // A slot that no waiting entry will need stays struck.
        if (m_Waiting.size() >= m_Pending.size()) {
            m_Struck.insert(slot);
        } else {
            m_Waiting.insert(slot);
        }
    }
    // The scratch sound plays as long as any strike is still growing.
    if (m_Striking.empty() && m_pSoundScratch) {
        m_pSoundScratch->Stop();
    }
}

void WordListHOPanel::UpdateStruckSlots(float dt)
{
    const float step = GetFadeSpeed() * dt;
    for (auto struck = m_Struck.begin(); struck != m_Struck.end();) {
        const int slot = *struck;
        const bool textDown = FadeToward(GraphicOf(*m_Texts[slot]), step, m_StrikeFadeLevel);
        const bool strikeDown = FadeToward(GraphicOf(*m_Strikes[slot]), step, m_StrikeFadeLevel);
        // A true from FadeToward is taken as the target reached; both the text and the strike must
        // reach the strike level.
        if (!textDown || !strikeDown) {
            ++struck;
            continue;
        }
        struck = m_Struck.erase(struck);
        if (IsCalm()) {
            // Completion is checked only when a struck slot settles.
            ReportCompleted();
        }
    }
}

void WordListHOPanel::UpdateFadeIn(float dt)
{
    const float step = GetFadeSpeed() * dt;
    for (auto fading = m_FadingIn.begin(); fading != m_FadingIn.end();) {
        const bool shown = FadeToward(GraphicOf(*m_Texts[*fading]), step, 1.0f);
        fading = shown ? m_FadingIn.erase(fading) : std::next(fading);
    }
}

void WordListHOPanel::UpdateWaitingSlots(float dt)
{
    const float step = GetFadeSpeed() * dt;
    for (auto waiting = m_Waiting.begin(); waiting != m_Waiting.end();) {
        const int slot = *waiting;
        const bool textDown = FadeToward(GraphicOf(*m_Texts[slot]), step, 0.0f);
        const bool strikeDown = FadeToward(GraphicOf(*m_Strikes[slot]), step, 0.0f);
        if (!textDown || !strikeDown) {
            ++waiting;
            continue;
        }
        waiting = m_Waiting.erase(waiting);
        // With nothing left pending, the slot stays faded out and keeps its old item.
        if (m_Pending.empty()) {
            continue;
        }
        const int item = *m_Pending.begin();
        m_Pending.erase(m_Pending.begin());
        ShowItem(slot, item);
        SetItemText(slot);
        m_FadingIn.insert(slot);
        // The old strike is hidden while the new item's text fades in from 0.
        m_Strikes[slot]->SetEnabled(false);
        StartNewWord(slot);
        PlaySound(m_pSoundNewTask.Get(), true);
    }
}

void WordListHOPanel::StartNewWord(int slot)
{
    if (!m_pNewWord) {
        return;
    }
    const zyn::RefCounterPtr<zyn::TObject> clone = m_pNewWord->Clone();
    // The clone is cast to a particle emitter and tied to the slot's text, which UpdateNewWords
    // follows.
    NewWordCopy copy{dynamic_cast<zyn::TParticleEmitter *>(clone.Get()), m_Texts[slot]};
    copy.emitter->Reset();
    m_NewWords.push_back(copy);
}

void WordListHOPanel::UpdateNewWords(float dt)
{
    for (auto copy = m_NewWords.begin(); copy != m_NewWords.end();) {
        const zyn::RectT<float> rect = copy->text->GetText().GetPlacementRect(true);
        zyn::ParticleEmitter & emitter = copy->emitter->GetEmitter();
        // Re-centred on the text every frame, so the effect follows a text that moves.
        emitter.Placement().SetPosition(rect.GetCenter(), c_Term);
        copy->emitter->CalcScene(dt);
        // Emission stops once the text has all but fully faded in; the copy is dropped when its
        // emitter is no longer alive.
        if (GetAlpha(GraphicOf(*copy->text)) > 0.99f) {
            emitter.SetEmitting(false);
        }
        copy = emitter.IsAlive() ? std::next(copy) : m_NewWords.erase(copy);
    }
}

} // namespace TarnelCore
