/*
 * Reads the animations resource once per loader, keeps the section whose "ScreenName" matches, and
 * reports repeated animation names in it. CreateAnimation builds a timeline from the first
 * "Animation" child of a name on the caller's sprite and effect. CreateCacheAnimation keeps one
 * template timeline per name, built on placeholder objects, and clones it onto the caller's
 * objects, except for sprites whose frame count is not 1.
 */
#include "engine/animation/ScreenAnimationExtraLoader.h"

#include "engine/animation/ScreenAnimationList.h"
#include "engine/animation/TimelineAnimation.h"
#include "engine/animation/TimelineEffect.h"
#include "engine/animation/TimelineSpriteCapableGraphic.h"
#include "engine/graphics/drawables/DummyCapableGraphic.h"
#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/ExceptionStream.h"

namespace zyn {
namespace {

// The section's animations are found by the first of each name: a later one of a name that
// is taken is named, as a screen's own list names it, with the line of the one taken.
void NameRepeatedAnimations(const XmlNode & section, const std::string & sectionName)
{
    // Maps each name to the Where() of its first element; emplace fails on a repeat and keeps the
    // first entry. With two "Walk" elements, the second is reported with the first one's location.
    // Empty names count as a name too.
    std::map<std::string, std::string> taken;
    for (RefCounterPtr<XmlNode> child = section.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != "Animation") {
            continue;
        }
        const std::string name = child->GetString("Name", "");
        const auto first = taken.emplace(name, child->Where());
        if (!first.second) {
            const std::string why = ScreenAnimationList::NameTaken(name);
            DataMistakes::Report(ScreenAnimationList::LeftOut(*child, sectionName, why) + " The one taken is at " +
                                 first.first->second + ".");
        }
    }
}

} // namespace

ScreenAnimationExtraLoader::ScreenAnimationExtraLoader(const std::string & sectionName)
{
    RefCounterPtr<XmlNode> root;
    CheckedXmlLoader::Load(ScreenAnimationList::c_Resource, root, true, EngineDataSchemas::ScreenAnimations());
    if (!ScreenAnimationList::FindSection(*root, sectionName, m_pSection)) {
        // Throws here, so m_pSection is set wherever it is used below.
        ExceptionStream() << "Animations screen '" << sectionName << "' is not found." << ExceptionStreamEnd;
    }
    NameRepeatedAnimations(*m_pSection, sectionName);
}

bool ScreenAnimationExtraLoader::CreateAnimation(const std::string & name, TimelineSprite & sprite,
                                                 TimelineEffect * effect, RefCounterPtr<TimelineAnimation> & out,
                                                 e_ValueTerm term) const
{
    for (RefCounterPtr<XmlNode> child = m_pSection->GetFirstChild(); child; child = child->GetNextSibling()) {
        // The first element of the name wins, the same one NameRepeatedAnimations treats as taken.
        if (child->GetName() != "Animation" || child->GetString("Name", "") != name) {
            continue;
        }
        out = new TimelineAnimation(term);
        out->SetSprite(sprite);
        if (effect) {
            out->SetEffect(*effect);
        }
        RefCounterPtr<XmlNode> timeline;
        // An animation with no timeline element still succeeds, with nothing loaded into the new
        // timeline.
        if (child->GetChild("TimelineAnimation", timeline)) {
            out->Load(*timeline);
        }
        return true;
    }
    // False always comes with out null.
    out.Reset();
    return false;
}

bool ScreenAnimationExtraLoader::CreateCacheAnimation(const std::string & name, TimelineSprite & sprite,
                                                      TimelineEffect * effect, RefCounterPtr<TimelineAnimation> & out,
                                                      e_ValueTerm term)
{
    // These sprites skip the cache and are read with Term1 whatever term was asked for.
    if (sprite.GetSpriteFrameCount() != 1) {
        return CreateAnimation(name, sprite, effect, out, e_ValueTerm::Term1);
    }
    // operator[] adds a null entry for a new name; when the name is not in the section it stays
    // null, so a later call searches again.
    RefCounterPtr<TimelineAnimation> & cached = m_Cache[name];
    if (!cached) {
        // The template is built on a placeholder graphic and its own effect, so it is tied to no
        // caller's objects; it keeps the term of the call that built it.
        RefCounterPtr<DummyCapableGraphic> graphic = new DummyCapableGraphic();
        RefCounterPtr<TimelineSprite> templateSprite = new TimelineSpriteCapableGraphic(*graphic, nullptr);
        RefCounterPtr<TimelineEffect> templateEffect = new TimelineEffect();
        if (!CreateAnimation(name, *templateSprite, templateEffect.Get(), cached, term)) {
            return false;
        }
    }
    // Each call gets its own copy bound to its sprite and effect, with the term of this call.
    out = cached->Clone(&sprite, effect, term);
    return true;
}

} // namespace zyn
