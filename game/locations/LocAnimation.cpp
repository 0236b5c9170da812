/*
 * Builds an animation object around its layer's main case and keeps the further cases that
 * settings add. It presents all of them to the location through one composite image over the
 * cases' current frames. Settings and game state put the main case's keys on the node itself and
 * one "Case" child of "AnimationCases" for each further case, so Write/Read and Save/Load pair
 * cases by their order. Activation, hit tests and triggers all go through every case.
 */
#include "game/locations/LocAnimation.h"

#include "engine/runtime/XmlNode.h"
#include "game/locations/LocAnimationCase.h"
#include "game/locations/LocAnimationSprite.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObjectDesignPart.h"
#include "game/locations/LocXml.h"

#include <algorithm>

namespace TarnelCore {
namespace {

const char c_CasesElement[] = "AnimationCases";
const char c_CaseElement[] = "Case";
const char c_MainCaseName[] = "main";

} // namespace

LocAnimation::LocAnimation(LocLayer & layer, LocWarningList * warnings)
    : LocAnimationSettings(static_cast<LocObject &>(*this), layer.GetType()),
      LocObjectGameState(static_cast<LocObject &>(*this)),
      m_pLayer(&layer)
{
    // The main case gets the construction warnings and the name "main". It stays at the front of
    // m_Cases for the object's whole life, because Read only trims the list back to one.
    const zyn::RefCounterPtr<LocAnimationCase> main = new LocAnimationCase(*this, layer, warnings);
    main->SetCaseName(c_MainCaseName);
    m_Cases.push_back(main);
    // The composite image is built over the case list as it is now; Read rebuilds it through
    // ReplaceImage after the list changes.
    m_pImage = new LocAnimationCompositeImage(m_Cases);
}

LocAnimation::~LocAnimation()
{
    m_pImage.Reset();
    m_Cases.clear();
}

bool LocAnimation::HitTest(const zyn::PointT<float> & point, e_HitTestReason reason) const
{
    // The alpha is the composite's combined alpha, which is that of the first case's current
    // frame.
    if (!m_Existing || m_Hidden || !(m_pImage->GetAlpha(zyn::e_ValueTerm::Combined) > 0.0f) ||
        !LocObjectSettings::IsClickSite()) {
        return false;
    }
    return std::any_of(m_Cases.begin(), m_Cases.end(), [&point, reason](const zyn::RefCounterPtr<LocAnimationCase> & c) {
        return c->HitTest(point, reason);
    });
}

void LocAnimation::Activate(LocationInfoScreen & screen)
{
    LocObject::Activate(screen);
    // The hit mask exists only while the object is shown and only for layers that have a mask
    // layer; without it, each case tests a rectangle instead.
    if (m_pLayer->FindMaskLayer()) {
        m_pHitMask = new LocImageMask(nullptr, *m_pLayer);
    }
    // Every sprite starts at the object's position, read once here.
    const zyn::PointT<float> position = GetPosition();
    for (const auto & animationCase : m_Cases) {
        animationCase->GetSprite().Activate(screen, position);
    }
}

void LocAnimation::Deactivate()
{
    LocObject::Deactivate();
    m_pHitMask.Reset();
    for (const auto & animationCase : m_Cases) {
        animationCase->GetSprite().Deactivate();
    }
}

void LocAnimation::Write(zyn::XmlNode & node) const
{
    LocObjectSettings::Write(node);
    WriteStartCondition(node);
    // m_Cases is never empty, so begin() + 1 is always in range, and the further cases are written
    // in list order.
    m_Cases.front()->Write(node);
    zyn::RefCounterPtr<zyn::XmlNode> cases;
    node.AddChild(c_CasesElement, cases);
    for (auto animationCase = m_Cases.begin() + 1; animationCase != m_Cases.end(); ++animationCase) {
        zyn::RefCounterPtr<zyn::XmlNode> element;
        cases->AddChild(c_CaseElement, element);
        (*animationCase)->Write(*element);
    }
}

void LocAnimation::Read(const zyn::XmlNode & node)
{
    LocObjectSettings::Read(node);
    ReadStartCondition(node);
    // Drops every further case and keeps the main one, whose keys are read from the node itself.
    m_Cases.resize(1);
    m_Cases.front()->Read(node);
    if (const zyn::RefCounterPtr<zyn::XmlNode> cases = node.GetTiChildNode(c_CasesElement)) {
        for (auto element = cases->GetFirstChild(); element; element = element->GetNextSibling()) {
            if (element->GetName() != c_CaseElement) {
                continue;
            }
            const zyn::RefCounterPtr<LocAnimationCase> added = new LocAnimationCase(*this, *m_pLayer, nullptr);
            added->Read(*element);
            m_Cases.push_back(added);
            // When the object is already shown, its Activate has run before this case existed, so
            // the new case's frames are built here.
            if (LocationInfoScreen * screen = GetScreen()) {
                added->GetSprite().Activate(*screen, GetPosition());
            }
        }
    }
    ReplaceImage();
}

void LocAnimation::ReplaceImage()
{
    // The new image keeps the placement that effects may have given the old one.
    const zyn::RefCounterPtr<LocAnimationCompositeImage> image = new LocAnimationCompositeImage(m_Cases);
    image->Placement() = m_pImage->Placement();
    m_pImage = image;
}

void LocAnimation::SetExisting(bool existing)
{
    // The flag is kept here as well, for IsExisting and for the cases, which check it at every
    // step.
    m_Existing = existing;
    LocObjectGameState::SetExisting(existing);
}

void LocAnimation::Reset()
{
    LocObjectGameState::Reset();
    for (const auto & animationCase : m_Cases) {
        animationCase->Reset();
    }
}

void LocAnimation::Save(zyn::XmlNode & node) const
{
    LocObjectGameState::Save(node);
    m_Cases.front()->Save(node);
    zyn::RefCounterPtr<zyn::XmlNode> cases;
    node.AddChild(c_CasesElement, cases);
    for (auto animationCase = m_Cases.begin() + 1; animationCase != m_Cases.end(); ++animationCase) {
        zyn::RefCounterPtr<zyn::XmlNode> element;
        cases->AddChild(c_CaseElement, element);
        (*animationCase)->Save(*element);
    }
}

void LocAnimation::Load(const zyn::XmlNode & node)
{
    LocObjectGameState::Load(node);
    m_Cases.front()->Load(node);
    const zyn::RefCounterPtr<zyn::XmlNode> cases = node.GetTiChildNode(c_CasesElement);
    if (!cases) {
        return;
    }
    // Further cases take their saved state by position: the first "Case" element goes to
    // m_Cases[1]. Surplus elements are ignored, and cases without an element keep their state.
    std::size_t index = 1;
    for (auto element = cases->GetFirstChild(); element && index < m_Cases.size(); element = element->GetNextSibling()) {
        if (element->GetName() == c_CaseElement) {
            m_Cases[index++]->Load(*element);
        }
    }
}

void LocAnimation::Trigger(e_AnimationStartCondition condition, const std::string & objectName)
{
    // Iterates over a copy of the list, so the loop does not depend on m_Cases staying unchanged
    // while cases start.
    const Cases cases = m_Cases;
    for (const auto & animationCase : cases) {
        animationCase->Trigger(condition, objectName);
    }
}

LocAnimationCase * LocAnimation::FindCase(const std::string & caseName) const
{
    // When names repeat, the first case in list order wins.
    const auto found = std::find_if(m_Cases.begin(), m_Cases.end(), [&caseName](const zyn::RefCounterPtr<LocAnimationCase> & c) {
        return c->GetCaseName() == caseName;
    });
    return found == m_Cases.end() ? nullptr : found->Get();
}

void LocAnimation::GetName(std::string & name, bool withPath) const
{
    name = m_pLayer->GetName(withPath);
}

LocLayer & LocAnimation::GetMainLayer() const
{
    // The main layer is the last child of the animation layer, so that layer must have at least
    // one child.
    return *m_pLayer->GetChildren().back();
}

zyn::RectT<float> LocAnimation::GetRect() const
{
    return GetMainLayer().GetRect();
}

int LocAnimation::GetExtractId() const
{
    return m_pLayer->GetExtractId();
}

void LocAnimation::SetExtractId(int extractId)
{
    m_pLayer->SetExtractId(extractId);
}

void LocAnimation::GetDesignParts(LocObjectDesignParts & parts) const
{
    parts.emplace_back(new LocObjectDesignPartImpl(const_cast<LocAnimation &>(*this)));
}

void LocAnimation::Describe(std::string & text, LocLayer & layer, const LocAttributeList & attributes) const
{
    text = DescribeLocObject(*this, layer, attributes);
}

} // namespace TarnelCore
