/*
 * Checks that FadingEffectList asks each effect whether it is alive when a scene is calculated,
 * drops the dead ones before calling their CalcScene, and renders only what it still holds, so an
 * effect added dead is still drawn until the next calculation. ProbeEffect appends each call to
 * one shared log, so a single list of strings shows the order of calls across effects.
 */
#include "engine/tobjects/FadingEffectList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::ElementsAre;

// Writes "name:Calc" and "name:Render" to a shared log; alive while its flag says so.
class ProbeEffect : public FadingEffect {
public:
    ProbeEffect(std::string name, std::vector<std::string> & log) : m_Name(std::move(name)), m_Log(log) {}
    bool IsAlive() const override { return alive; }
    void CalcScene(float) override { m_Log.push_back(m_Name + ":Calc"); }
    void Render() override { m_Log.push_back(m_Name + ":Render"); }
    bool alive = true;

private:
    std::string m_Name;
    std::vector<std::string> & m_Log;
};

TEST(FadingEffectListTest, DeadEffectsAreDroppedBeforeTheyAreCalculated)
{
    std::vector<std::string> log;
    RefCounterPtr<ProbeEffect> a(new ProbeEffect("a", log));
    RefCounterPtr<ProbeEffect> b(new ProbeEffect("b", log));
    RefCounterPtr<ProbeEffect> c(new ProbeEffect("c", log));
    FadingEffectList list;
    list.Add(*a);
    list.Add(*b);
    list.Add(*c);
    // Copied before any pass, so dropping b from list must leave the copy with all three effects.
    FadingEffectList copy = list;
    b->alive = false;
    list.CalcScene(0.1f);
    list.Render();
    EXPECT_THAT(log, ElementsAre("a:Calc", "c:Calc", "a:Render", "c:Render"));
    EXPECT_EQ(copy.Effects().size(), 3u);

    log.clear();
    RefCounterPtr<ProbeEffect> late(new ProbeEffect("late", log));
    late->alive = false;
    list.Add(*late);
    list.Render();  // drawn once before it is ever tested
    // Here late is tested for the first time, found dead and dropped, so the Render after it shows
    // only a and c.
    list.CalcScene(0.1f);
    list.Render();
    EXPECT_THAT(log, ElementsAre("a:Render", "c:Render", "late:Render", "a:Calc", "c:Calc", "a:Render", "c:Render"));
    list.Clear();
    EXPECT_TRUE(list.Effects().empty());
}

} // namespace
} // namespace zyn
