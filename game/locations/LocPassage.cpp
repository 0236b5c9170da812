/*
 * Implements a passage. The constructor takes the open and closed pictures and animations from the
 * layer's "open" and "closed" children, and the two pictures are one object when there is no
 * "closed" child. Game-state changes call UpdatePictures, which hides everything and shows the
 * resting picture for the state. Each OnLayerCalc then runs StepVisualState until it has to wait,
 * moving through ClosedShown, Opening, OpenShown and Closing as the open flag changes and
 * animations end. Activate clones the screen's ActivePassage marker scaled to the passage;
 * UpdateMarker decides each frame whether it shows, and OnLayerRender draws it.
 */
#include "game/locations/LocPassage.h"

#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectList.h"
#include "game/locations/LocAnimation.h"
#include "game/locations/LocAnimationCase.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocPassageDesignPart.h"
#include "game/locations/Location.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/services/ProjectText.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {
namespace {

// Name of the marker prototype among the screen's effect objects.
const char * const c_MarkerName = "ActivePassage";
const float c_DefaultMarkerSize = 100.0f;
// Upper bound on the marker's scale when the marker has no MaxScale.
const float c_DefaultMarkerMaxScale = 4.0f;

// First direct child of type Animation; later ones are ignored. A null layer gives null.
LocLayer * FindAnimationChild(const LocLayer * layer)
{
    if (!layer) {
        return nullptr;
    }
    for (const auto & child : layer->GetChildren()) {
        if (child->GetType() == LocLayerAnimation) {
            return child.Get();
        }
    }
    return nullptr;
}

// Null without an Animation child, so every animation helper below accepts null.
zyn::RefCounterPtr<LocAnimation> MakeAnimation(const LocLayer * layer, LocWarningList * warnings)
{
    LocLayer * child = FindAnimationChild(layer);
    return child ? zyn::RefCounterPtr<LocAnimation>(new LocAnimation(*child, warnings)) : nullptr;
}

void StartAnimation(LocAnimation * animation)
{
    if (animation) {
        // Starts only the first case; GetCases must not be empty.
        animation->GetCases().front()->Start();
        animation->SetExisting(true);
    }
}

// A null animation counts as finished, so a passage without an animation leaves Opening and
// Closing at once.
bool IsAnimationRunning(const LocAnimation * animation)
{
    return animation && !animation->GetCases().front()->GetTimeline().IsAnimationOver();
}

void StopAnimation(LocAnimation * animation)
{
    if (animation) {
        animation->SetExisting(false);
    }
}

// The smaller side of the mask's rectangle, or of the layer's without a mask.
float MarkerReferenceSize(const LocImage & image)
{
    // A mask with a positive width and height gives a rect at the origin; otherwise the mask's
    // pieces are united.
    zyn::RectT<float> rect = image.GetLayer().GetRect();
    if (const LocImageMask * mask = image.GetMask()) {
        if (mask->GetWidth() > 0 && mask->GetHeight() > 0) {
            rect = zyn::RectT<float>(0.0f, 0.0f, static_cast<float>(mask->GetWidth()),
                                     static_cast<float>(mask->GetHeight()));
        } else if (!mask->GetPieceRects().empty()) {
            // Starting from the first piece keeps an empty rect out of the union; for example
            // pieces (0,0,40,30) and (20,10,100,50) unite to (0,0,100,50), and the size is
            // min(100, 50) = 50.
            zyn::RectT<int> pieces = mask->GetPieceRects().front();
            for (const auto & piece : mask->GetPieceRects()) {
                pieces = pieces.Union(piece);
            }
            rect = zyn::RectT<float>(static_cast<float>(pieces.left), static_cast<float>(pieces.top),
                                     static_cast<float>(pieces.right), static_cast<float>(pieces.bottom));
        }
    }
    return std::min(rect.GetWidth(), rect.GetHeight());
}

// The marker's "Size": a size that is not a positive number would make the scale infinite,
// so it falls back to the default, as the limit of "Size" says where the settings' check
// names it with its file and line.
float ReadMarkerSize(const zyn::TObject & marker)
{
    const float size = marker.GetObjectNode().GetFloat("Size", c_DefaultMarkerSize);
    return std::isfinite(size) && size > 0.0f ? size : c_DefaultMarkerSize;
}

} // namespace

// Bases are built in declaration order, so the settings exist before the game state that keeps a
// reference to them.
LocPassage::LocPassage(LocLayer & layer, LocWarningList * warnings)
    : LocPassageSettings(static_cast<LocObject &>(*this), layer.GetType()),
      LocPassageGameState(static_cast<LocObject &>(*this), static_cast<const LocPassageSettings &>(*this)),
      LocLayerOneTypeFilter(LocLayerImage),
      m_pLayer(&layer)
{
    // With an "open" child, the open picture is that child and its mask comes from the passage
    // layer; without one, the passage layer serves as the open picture.
    LocLayer * open = layer.FindChild("open");
    m_pOpenLayer = open ? open : &layer;
    if (open) {
        m_pOpenImage = new LocImage(*open, LocImage::HitMask, this);
        m_pOpenImage->SetMaskLayerOverride(layer.FindMaskLayer());
    } else {
        m_pOpenImage = new LocImage(layer, LocImage::HitMask, nullptr);
    }
    // Looked for under the open layer, which is the passage layer itself when there is no "open"
    // child.
    m_pOpenAnimation = MakeAnimation(m_pOpenLayer.Get(), warnings);
    LocLayer * closed = layer.FindChild("closed");
    if (closed) {
        m_pClosedImage = new LocImage(*closed, 0, this);
        m_pClosedAnimation = MakeAnimation(closed, warnings);
    } else {
        // Without a "closed" child both pointers share one picture, which HasSeparateClosedImage
        // detects, and there is no closed animation.
        m_pClosedImage = m_pOpenImage;
    }
}

LocPassage::~LocPassage() = default;

bool LocPassage::HitTest(const zyn::PointT<float> & point, e_HitTestReason /*reason*/) const
{
    // The negated comparison also rejects a NaN alpha. Hits always test the open picture's mask,
    // even while the passage is closed.
    if (!IsExisting() || IsHidden() || !(GetImage().GetAlpha(zyn::e_ValueTerm::Combined) > 0.0f)) {
        return false;
    }
    return m_pOpenImage->HitTest(point);
}

bool LocPassage::GetCursorName(std::string & cursor, bool filtered) const
{
    const std::string & own = LocPassageSettings::GetCursorName();
    // The passage's own cursor applies only while it is set and the passage can be entered;
    // otherwise the object's cursor applies.
    if (!own.empty() && CanEnter()) {
        cursor = own;
        return true;
    }
    return LocObject::GetCursorName(cursor, filtered);
}

void LocPassage::GetTooltipText(std::string & text) const
{
    if (!GetGotoLocation().empty() && CanEnter()) {
        // For example the target "forest" gives the text key "LocationNames/loc_forest".
        text = ProjectText("LocationNames/loc_" + GetGotoLocation());
        return;
    }
    LocObject::GetTooltipText(text);
}

void LocPassage::Activate(LocationInfoScreen & screen)
{
    LocObject::Activate(screen);
    // A shared picture is activated only once.
    m_pOpenImage->Activate(screen, GetPosition());
    if (HasSeparateClosedImage()) {
        m_pClosedImage->Activate(screen, GetPosition());
    }
    // The marker is rebuilt on every activation.
    CreateMarker(screen);
}

void LocPassage::Deactivate()
{
    m_pOpenImage->Deactivate();
    if (HasSeparateClosedImage()) {
        m_pClosedImage->Deactivate();
    }
    // Clearing visibility as well keeps OnLayerRender from drawing until the next Activate
    // rebuilds the marker.
    m_pMarker.Reset();
    m_MarkerVisible = false;
    LocObject::Deactivate();
}

LocImage & LocPassage::GetImage() const
{
    return IsOpen() ? *m_pOpenImage : *m_pClosedImage;
}

bool LocPassage::IsExitAllowed() const
{
    const Location * location = GetLocation();
    if (!location) {
        return false;
    }
    const LocationGameState & state = location->GetGameState();
    if (state.IsSearchInProgress()) {
        return false;
    }
    // A blocked location still lets out a passage whose target is the one allowed exit.
    return !state.IsExitBlocked() || state.GetAllowedExit() == GetGotoLocation();
}

void LocPassage::UpdatePictures()
{
    // Any running transition is cut off: both animations stop and the state jumps to the resting
    // state, with no transition. A hidden passage keeps its old visual state.
    m_pOpenImage->SetVisible(false);
    m_pClosedImage->SetVisible(false);
    StopAnimation(m_pOpenAnimation.Get());
    StopAnimation(m_pClosedAnimation.Get());
    if (!IsExisting() || IsHidden()) {
        return;
    }
    m_VisualState = IsOpen() ? OpenShown : ClosedShown;
    PictureFor(IsOpen()).SetVisible(true);
}

// A swap flag shows the other picture; for example an open passage with ShowOpenAsClosed shows the
// closed picture.
LocImage & LocPassage::PictureFor(bool open) const
{
    if (open) {
        return GetShowOpenAsClosed() ? *m_pClosedImage : *m_pOpenImage;
    }
    return GetShowClosedAsOpen() ? *m_pOpenImage : *m_pClosedImage;
}

// For example, opening while ClosedShown hides the closed picture, starts the open animation and
// moves to Opening. Once its timeline ends, the animation stops, the open picture shows and the
// state is OpenShown. Without an animation both moves happen in one call of OnLayerCalc.
bool LocPassage::StepVisualState()
{
    switch (m_VisualState) {
    case ClosedShown:
        if (!IsOpen()) {
            return false;
        }
        m_pClosedImage->SetVisible(false);
        StartAnimation(m_pOpenAnimation.Get());
        m_VisualState = Opening;
        return true;
    case Opening:
        if (IsAnimationRunning(m_pOpenAnimation.Get())) {
            return false;
        }
        StopAnimation(m_pOpenAnimation.Get());
        PictureFor(true).SetVisible(true);
        m_VisualState = OpenShown;
        return true;
    case OpenShown:
        if (IsOpen()) {
            return false;
        }
        m_pOpenImage->SetVisible(false);
        StartAnimation(m_pClosedAnimation.Get());
        m_VisualState = Closing;
        return true;
    // Covers Closing.
    default:
        if (IsAnimationRunning(m_pClosedAnimation.Get())) {
            return false;
        }
        StopAnimation(m_pClosedAnimation.Get());
        PictureFor(false).SetVisible(true);
        m_VisualState = ClosedShown;
        return true;
    }
}

void LocPassage::OnLayerCalc(LocLayer & /*layer*/, float frameTime)
{
    // A hidden passage shows nothing, so it plays nothing either; showing it again puts up
    // the picture its state is due.
    if (IsExisting() && !IsHidden()) {
        // The loop ends because, from each resting state, a further move needs the open flag to
        // change, and the loop does not change it.
        while (StepVisualState()) {
        }
    }
    // Runs even for a hidden passage.
    UpdateMarker(frameTime);
}

void LocPassage::OnLayerRender(LocLayer & /*layer*/, int renderLayer)
{
    // Drawn only in the LocRenderLayerTop pass.
    if (renderLayer == LocRenderLayerTop && m_pMarker && m_MarkerVisible) {
        m_pMarker->Render();
    }
}

void LocPassage::CreateMarker(LocationInfoScreen & screen)
{
    m_pMarker.Reset();
    m_MarkerVisible = false;
    zyn::RefCounterPtr<zyn::TObjectList> effects;
    screen.GetEffectObjects(effects);
    zyn::RefCounterPtr<zyn::TObject> prototype;
    // Without an effect list or an ActivePassage prototype there is no marker, and UpdateMarker
    // and OnLayerRender do nothing.
    if (!effects || !effects->FindTypedObject<zyn::TObject>(c_MarkerName, prototype)) {
        return;
    }
    m_pMarker = prototype->Clone();
    const float maxScale = m_pMarker->GetObjectNode().GetFloat("MaxScale", c_DefaultMarkerMaxScale);
    // The scale is reference size / Size, kept between 1 and MaxScale; for example 300/100 gives
    // 3, 50/100 gives 1, and 800/100 with MaxScale 4 gives 4. A MaxScale below 1 wins over the
    // lower bound.
    const float scale = std::min(std::max(MarkerReferenceSize(*m_pOpenImage) / ReadMarkerSize(*m_pMarker), 1.0f), maxScale);
    if (zyn::Graphic * graphic = m_pMarker->GetGraphic()) {
        graphic->Placement().SetPosition(GetCenter(), zyn::e_ValueTerm::Term0);
        // Only a CapableGraphic is scaled; any other graphic is only moved to the centre.
        if (auto * capable = dynamic_cast<zyn::CapableGraphic *>(graphic)) {
            capable->SetScaling(scale, scale, zyn::e_ValueTerm::Term0);
        }
    }
    // Only a first guess; the next UpdateMarker replaces it with the full rule.
    m_MarkerVisible = IsOpen();
}

void LocPassage::UpdateMarker(float frameTime)
{
    if (!m_pMarker) {
        return;
    }
    m_MarkerVisible = CanEnter() && IsMarked() && !GameExtraSettingsObserver::Instance().IsExpertMode();
    if (m_MarkerVisible) {
        // The marker's scene advances only while it is visible.
        m_pMarker->CalcScene(frameTime);
    }
}

void LocPassage::GetName(std::string & name, bool withPath) const
{
    name = m_pLayer->GetName(withPath);
}

void LocPassage::CollectLayers(LocLayerList & layers) const
{
    // Only the open picture's layer is listed; without an "open" child that is the passage layer.
    layers.push_back(&m_pOpenImage->GetLayer());
}

zyn::RectT<float> LocPassage::GetRect() const
{
    // The mask layer's rect wins over the current picture's.
    if (const LocLayer * mask = m_pLayer->FindMaskLayer()) {
        return mask->GetRect();
    }
    return GetImage().GetLayer().GetRect();
}

int LocPassage::GetExtractId() const
{
    return m_pLayer->GetExtractId();
}

void LocPassage::SetExtractId(int extractId)
{
    // The id is kept on the passage layer and copied into each animation's design.
    m_pLayer->SetExtractId(extractId);
    for (LocAnimation * animation : {m_pOpenAnimation.Get(), m_pClosedAnimation.Get()}) {
        if (animation) {
            animation->GetDesign().SetExtractId(extractId);
        }
    }
}

void LocPassage::CollectSubObjects(std::vector<zyn::RefCounterPtr<LocObject>> & objects) const
{
    for (LocAnimation * animation : {m_pOpenAnimation.Get(), m_pClosedAnimation.Get()}) {
        if (animation) {
            objects.emplace_back(animation);
        }
    }
}

void LocPassage::GetGroupKey(std::string & key) const
{
    // A passage with one picture and no animation gets an empty key; otherwise its full name is
    // the key.
    key = m_pOpenAnimation || HasSeparateClosedImage() || m_pClosedAnimation ? GetFullName() : std::string();
}

void LocPassage::GetDesignParts(LocObjectDesignParts & parts) const
{
    // The design parts take non-const references to the passage.
    auto & self = const_cast<LocPassage &>(*this);
    parts.emplace_back(new LocPassageDesignPart(self, *m_pOpenImage));
    if (HasSeparateClosedImage()) {
        parts.emplace_back(new LocPassageDesignPart(self, *m_pClosedImage));
    }
}

void LocPassage::Describe(std::string & text, LocLayer & layer, const LocAttributeList & attributes) const
{
    text = DescribeLocObject(*this, layer, attributes);
}

} // namespace TarnelCore
