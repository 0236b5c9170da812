/*
 * A container object. It reads its size, click-area flag, placement and optional background
 * colour, then builds its own object list from the same node and makes itself the parent of each
 * child. It listens to its list, so that additions and releases keep the parent links current, and
 * to the list's controls, whose events it relays. Render scales the renderer's global alpha by the
 * panel's combined alpha for the background and children, then restores it. GetObjectDeep searches
 * nested panels depth-first.
 */
#include "engine/tobjects/TPanel.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TControlList.h"
#include "engine/tobjects/TObjectPlacement.h"

#include <algorithm>

namespace zyn {

TPanel::TPanel(Screen & screen, SettingsNode & node, ProgressInfo progress)
    : TControl(screen, node), TControlListEventRelay(screen.GetClock())
{
    m_Width = node.GetFloat("Width{os}", 0.0f);
    m_Height = node.GetFloat("Height{os}", 0.0f);
    m_ClickArea = node.GetValue<bool>("ClickArea", false);
    LoadRectPlacement(node, Placement());
    ChangePlacementCenter(node, *this);

    // The children are read from the panel's own node.
    m_pObjects = new TObjectList(screen, node, false, progress);
    // Covers the children present now; later additions get their parent through OnObjectListAdd
    // once the sinks below are attached.
    SetParentOf(m_pObjects->GetObjectVector(), this);
    Placement().SetPositionCensor(GetPositionCensor());
    // The destructor removes both sinks and clears the parent links, so children that outlive the
    // panel do not point at it.
    m_pObjects->AddSink(*this);
    m_pObjects->GetControls().AddSink(*this);

    const Color background = node.GetValue<Color>("BackgroundColor", Color::NoColor());
    // The background exists only when a colour is given, sized once from the width and height read
    // above.
    if (background != Color::NoColor()) {
        m_pBackground = new FillRect(screen.GetRenderer(), m_Width, m_Height, background);
    }
}

TPanel::~TPanel()
{
    m_pObjects->RemoveSink(*this);
    m_pObjects->GetControls().RemoveSink(*this);
    SetParentOf(m_pObjects->GetObjectVector(), nullptr);
}

void TPanel::SetParentOf(const std::vector<RefCounterPtr<TObjectBase>> & objects, TParentObjectLink * parent)
{
    for (const RefCounterPtr<TObjectBase> & object : objects) {
        // Entries that are not TObject have no parent link and are skipped.
        if (TObject * child = dynamic_cast<TObject *>(object.Get())) {
            child->SetParent(parent);
        }
    }
}

RefCounterPtr<TObject> TPanel::Clone() const
{
    // Rebuilt from the node, so runtime alpha values and the children's state are not copied.
    return new TPanel(GetScreen(), GetObjectNode(), ProgressInfo::NoProgress());
}

void TPanel::Reset()
{
    for (const RefCounterPtr<TObjectBase> & object : m_pObjects->GetObjectVector()) {
        if (TObject * child = dynamic_cast<TObject *>(object.Get())) {
            child->Reset();
        }
    }
}

void TPanel::CalcScene(float dt)
{
    if (m_pBackground) {
        // The whole placement is copied each frame so the background follows any move of the
        // panel.
        m_pBackground->Placement() = Placement();
    }
    m_pObjects->CalcScene(dt);
}

void TPanel::Render()
{
    Renderer & renderer = GetScreen().GetRenderer();
    const float alpha = GetAlpha(e_ValueTerm::Combined);
    // SetGlobalAlpha returns the value it replaced. The first call only fetches that value; the
    // second sets the product. For example, an outer 0.5 and a panel alpha of 0.4 draw the
    // children at 0.2, and 0.5 is restored afterwards. Nested panels compound this way.
    const float previous = renderer.SetGlobalAlpha(alpha);
    renderer.SetGlobalAlpha(previous * alpha);
    if (m_pBackground) {
        m_pBackground->Render();
    }
    // Taken after the background and before the children render.
    UpdateZPosition(renderer);
    m_pObjects->Render();
    renderer.SetGlobalAlpha(previous);
}

RectT<float> TPanel::GetPlacementRect(bool full) const
{
    const PointT<float> topLeft = Placement().GetTopLeft(m_Width, m_Height, full);
    return RectT<float>(topLeft.x, topLeft.y, topLeft.x + m_Width, topLeft.y + m_Height);
}

float TPanel::GetAlpha(e_ValueTerm term) const
{
    // Stored terms are returned as they are; any other term gives the product. For example, terms
    // of 0.5 and 0.8 with the rest at 1 give 0.4.
    if (IsStoredValueTerm(term)) {
        return m_Alpha[static_cast<int>(term)];
    }
    float product = 1.0f;
    for (float alpha : m_Alpha) {
        product *= alpha;
    }
    return product;
}

void TPanel::SetAlpha(float alpha, e_ValueTerm term)
{
    // Terms that are not stored are ignored.
    if (!IsStoredValueTerm(term)) {
        return;
    }
    // Clamps to [0, 1]: 1.5 becomes 1, -0.2 becomes 0, and NaN stays NaN through std::min but then
    // fails the test below, so it is stored as 0.
    alpha = std::min(alpha, 1.0f);
    m_Alpha[static_cast<int>(term)] = alpha > 0.0f ? alpha : 0.0f;
}

void TPanel::OnObjectListAdd(TObjectList &, const std::vector<RefCounterPtr<TObjectBase>> & added)
{
    SetParentOf(added, this);
}

void TPanel::OnObjectListRelease(TObjectList &, const std::vector<RefCounterPtr<TObjectBase>> & released)
{
    SetParentOf(released, nullptr);
}

bool TPanel::HitTest(const PointT<int> & point) const
{
    // A disabled panel is never hit, whatever the click-area flag.
    if (!IsEnabled()) {
        return false;
    }
    // The window point is converted to world coordinates before it is compared with the full
    // placement rectangle.
    const PointT<float> world = GetScreen().GetCoordConv().WindowToWorld(point);
    const RectT<float> rect = GetPlacementRect(true);
    return world.x >= rect.left && world.x < rect.right && world.y >= rect.top && world.y < rect.bottom;
}

void TPanel::RecordHit(MouseHitTestInfo * info) const
{
    // The panel claims the pointer only with "ClickArea" set; a null info is ignored.
    if (info && m_ClickArea && HitTest(info->GetMousePosition())) {
        info->SetHitTest(GetZPosition(), GetObjectName(), "TPanel");
    }
}

void TPanel::OnMouseHitTest(MouseInput &, MouseHitTestInfo * info)
{
    RecordHit(info);
}

void TPanel::OnTouchHitTest(TouchInput &, MouseHitTestInfo * info)
{
    RecordHit(info);
}

// Depth-first in list order. A panel is tested itself before its children, and the first match
// wins. On false, result is left untouched.
bool GetObjectDeep(const TObjectList & list, const TObjectPredicate & predicate, RefCounterPtr<TObjectBase> & result)
{
    for (const RefCounterPtr<TObjectBase> & object : list.GetObjectVector()) {
        if (predicate.Test(object.Get())) {
            result = object;
            return true;
        }
        const TPanel * panel = dynamic_cast<const TPanel *>(object.Get());
        if (panel && GetObjectDeep(panel->GetObjects(), predicate, result)) {
            return true;
        }
    }
    return false;
}

void impl::TPanelFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo progress,
                                 RefCounterPtr<TObjectBase> & out) const
{
    out = new TPanel(screen, node, progress);
}

} // namespace zyn
