/*
 * Builds a location from its description, its optional extension and its settings, and turns
 * clicks, drags and swipes into signals to the location's sinks. The constructor's order matters:
 * the layer tree loads, side stripes join it, folders make objects from it, settings are read into
 * those objects, and only then are the objects attached. Objects live in the level folders, or in
 * the root folder when there are none, and every walk goes through Accept over them. Hit tests
 * walk in reverse and answer false while no screen is attached.
 */
#include "game/locations/Location.h"

#include "engine/graphics/view/CoordConv.h"
#include "engine/resources/CheckedXmlLoader.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/shell/GestureEvent.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocAnimation.h"
#include "game/locations/LocAnimationCase.h"
#include "game/locations/LocBackground.h"
#include "game/locations/LocFindObjectsOperations.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocPassage.h"
#include "game/locations/LocSearchGameState.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/LocWarningList.h"
#include "game/locations/LocationEventRecords.h"
#include "game/locations/LocationObjectChecks.h"
#include "game/locations/LocationParticles.h"
#include "game/locations/LocationPaths.h"
#include "game/locations/LocationSettings.h"
#include "game/services/GameDataSchemas.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace TarnelCore {
namespace {

// The side stripes' picture size when the project gives none that can scale them.
const zyn::PointT<float> c_DefaultSideStripeSize(168.0f, 800.0f);
// These ids mark the stripe layers, so IsSideStripe can tell them apart from the description's own
// objects.
constexpr int c_LeftStripeExtractId = 10001;
constexpr int c_RightStripeExtractId = 10002;

bool IsSideStripe(const LocObject & object)
{
    const int id = object.GetDesign().GetExtractId();
    return id == c_LeftStripeExtractId || id == c_RightStripeExtractId;
}

void LogInfo(const std::string & line)
{
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Info, line);
}

// Each object is logged on a line of its own, after the header.
void LogObjects(const char * header, const LocObjectList & objects)
{
    LogInfo(header);
    for (const auto & object : objects) {
        LogInfo("ClickedObject: " + object->GetFullName());
    }
}

// The stripe size divides the location's height: a size that cannot do that takes the
// default.
zyn::PointT<float> GetSideStripeSize()
{
    // Only the height is checked, because CreateSideStripes divides by it; a height of 0 or below
    // falls back to the default.
    const zyn::PointT<float> size = GetLocationParameterPoint("SideStripeSize", c_DefaultSideStripeSize);
    return size.y > 0.0f ? size : c_DefaultSideStripeSize;
}

zyn::RefCounterPtr<LocLayer> MakeStripe(const std::string & name, const zyn::RectT<float> & rect, int extractId,
                                        const std::string & source, float scale)
{
    zyn::RefCounterPtr<LocLayer> stripe = new LocLayer(name);
    stripe->SetRect(rect);
    stripe->SetExtractId(extractId);
    stripe->SetSource(source);
    // The same scale is used on both axes, so the stripe keeps its picture's proportions.
    stripe->SetScale(scale, scale);
    return stripe;
}

// A walk that hands every object to a function.
template <class Function>
class FunctionOperation : public LocObjectOperation {
public:
    explicit FunctionOperation(Function function) : m_Function(function) {}

    void Visit(LocObject & object) override { m_Function(object); }

private:
    Function m_Function;
};

template <class Function>
FunctionOperation<Function> MakeOperation(Function function)
{
    return FunctionOperation<Function>(function);
}

// The walk of the hit tests: objects from the bound layer down are not visited.
class BoundedHitOperation : public LocObjectOperation {
public:
    // With a null bound layer the walk never stops.
    explicit BoundedHitOperation(const LocLayer * boundLayer) : m_pBoundLayer(boundLayer) {}

    void Visit(LocObject & object) override
    {
        if (m_Stopped) {
            return;
        }
        // The object whose layer contains the bound layer is still tested; only the objects
        // visited after it are skipped.
        m_Stopped = m_pBoundLayer && object.GetDesign().GetLayer().Contains(m_pBoundLayer);
        Test(object);
    }

protected:
    virtual void Test(LocObject & object) = 0;

private:
    const LocLayer * m_pBoundLayer;
    bool m_Stopped = false;
};

} // namespace

// The warning list is named after the description document, so its log lines name that file.
Location::Location(const std::string & name, LocVocabulary & vocabulary, const LocObjectFactory & factory)
    : m_Name(name),
      m_pVocabulary(&vocabulary),
      m_pWarnings(new LocWarningList(GetLocationDescriptionPath(name) + ".xml")),
      m_GameState(*this)
{
    // The layer tree is loaded first, because stripes, folders and settings all work on it.
    m_pRootLayer = LoadDescription(name, m_pWarnings.Get());
    m_pSettings = new LocationSettings(name);
    // The settings load before CreateSideStripes reads the dimensions from them.
    m_pSettings->Load();
    CreateSideStripes();
    CreateFolders(factory);
    // This check needs the folders that CreateFolders has just built.
    WarnOfSharedExtractIds();
    LoadSettings();
    InitializeObjects();
    WarnOfUnshownObjects(*this);
}

Location::~Location()
{
    // The particles are released first. Then the sinks are removed, so the folders stop signalling
    // this location before its objects give up their graphics.
    m_pParticles.reset();
    for (const auto & folder : m_LevelFolders) {
        folder->RemoveObjectsSink(*this);
    }
    ReleaseObjects();
    m_pScreen = nullptr;
}

zyn::RefCounterPtr<LocLayer> Location::LoadDescription(const std::string & name, LocWarningList * warnings)
{
    const std::string path = GetLocationDescriptionPath(name);
    zyn::RefCounterPtr<zyn::XmlNode> description;
    zyn::CheckedXmlLoader::Load(path, description, false, GameDataSchemas::LocationDescription());
    zyn::RefCounterPtr<zyn::XmlNode> extension;
    zyn::CheckedXmlLoader::LoadEx(path + "_ext", extension, false, GameDataSchemas::LocationExtension());

    zyn::RefCounterPtr<zyn::XmlNode> group = description->GetTiChildNode("Group");
    if (!group) {
        // A description without a root Group is reported through ExceptionStream.
        zyn::ExceptionStream() << "Not a valid location description file." << zyn::ExceptionStreamEnd;
    }
    zyn::RefCounterPtr<zyn::XmlNode> extensionGroup;
    // The extension is optional; without it, extensionGroup stays null and the layers are read
    // from the description alone.
    if (extension) {
        extensionGroup = extension->GetTiChildNode("Group");
    }
    zyn::RefCounterPtr<LocLayer> root = new LocLayer(*group, extensionGroup.Get(), path + ".xml");
    if (warnings) {
        // Extract warnings are read only when a list is given.
        ReadExtractWarnings(*description, *warnings);
    }
    return root;
}

void Location::ReadExtractWarnings(const zyn::XmlNode & description, LocWarningList & warnings)
{
    const zyn::RefCounterPtr<zyn::XmlNode> list = description.GetTiChildNode("ExtractWarnings");
    if (!list) {
        return;
    }
    for (auto warning = list->GetFirstChild(); warning; warning = warning->GetNextSibling()) {
        // Each child's text becomes one warning, as it is.
        warnings.AddWarning(warning->GetString());
    }
}

void Location::LoadPackedQuads(const std::string & name, LocLayer & root)
{
    zyn::RefCounterPtr<zyn::XmlNode> quads;
    // The quads document depends on the platform; when it is missing, the layers keep their own
    // rectangles.
    if (!zyn::CheckedXmlLoader::LoadEx(GetLocationQuadsPath(name, zyn::PlatformId(false)), quads, false,
                                       GameDataSchemas::LocationQuads())) {
        return;
    }
    root.ReadPacked(quads->GetTiChildNode("Group").Get());
}

void Location::CollectFolderObjects(const LocFolder & folder, LocObjectList & objects)
{
    // The folder's own objects come first, then those of its closeup subfolders, and so on down;
    // other kinds of subfolder are not collected.
    objects.insert(objects.end(), folder.GetObjects().begin(), folder.GetObjects().end());
    for (const auto & sub : folder.GetSubFolders()) {
        if (sub->GetLayer().GetType() == LocLayerCloseup) {
            CollectFolderObjects(*sub, objects);
        }
    }
}

void Location::CreateSideStripes()
{
    const zyn::PointT<float> dimensions = m_pSettings->GetDimensions();
    const zyn::PointT<float> original = m_pSettings->GetOriginalDimensions();
    // With no original dimensions, the shift below is half the whole width.
    if (original == zyn::PointT<float>()) {
        // Kept as it is for the locations that rely on it, but rarely what a new one means.
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                                  GetLocationSettingsPath(m_Name) + ".xml: no OriginalDimensions; the location is drawn "
                                                                    "half its world's width to the right, with side stripes.");
    }
    // Width 1366 against an original width of 1024 gives a shift of 171, which moves the root
    // layer 171 to the right; a narrower location gives a negative shift and moves it left.
    const float shift = (dimensions.x - original.x) * 0.5f;
    if (shift != 0.0f) {
        m_pRootLayer->Move(shift, 0.0f);
    }
    if (dimensions.x <= original.x) {
        return;
    }
    const zyn::PointT<float> size = GetSideStripeSize();
    // With a height of 768 and the default size of 168 x 800, the scale is 0.96, each stripe is
    // 161.28 wide and 768 high.
    const float scale = dimensions.y / size.y;
    const float width = size.x * scale;
    const float height = size.y * scale;
    // With the numbers above, the left stripe spans 9.72 to 171 and the right one spans 1195 to
    // 1356.28; each touches the shifted original area.
    m_pRootLayer->AddChild(*MakeStripe("@@background_left", zyn::RectT<float>(shift - width, 0.0f, shift, height),
                                      c_LeftStripeExtractId, "gfx/project/game/background_left", scale));
    m_pRootLayer->AddChild(*MakeStripe("@@background_right",
                                      zyn::RectT<float>(original.x + shift, 0.0f, original.x + shift + width, height),
                                      c_RightStripeExtractId, "gfx/project/game/background_right", scale));
}

void Location::CreateFolders(const LocObjectFactory & factory)
{
    // The root folder covers the whole tree, but only its level folders are kept, unless there are
    // none.
    const zyn::RefCounterPtr<LocFolder> root = new LocFolder(*m_pRootLayer, m_pWarnings.Get(), factory);
    for (const auto & folder : root->GetSubFolders()) {
        // Only Folder layers directly under the root count as levels.
        if (folder->GetLayer().GetType() == LocLayerFolder) {
            m_LevelFolders.push_back(folder);
        }
    }
    if (m_LevelFolders.empty()) {
        // With no level folders, the root is the only folder, and there is no warning of objects
        // outside levels.
        m_LevelFolders.push_back(root);
    } else {
        WarnOfObjectsOutsideLevels(*root);
    }
    for (const auto & folder : m_LevelFolders) {
        // The location hears its objects' events through this sink; the destructor removes it.
        folder->AddObjectsSink(*this);
    }
    // The particles are made once the folders exist.
    m_pParticles.reset(new LocationParticles(*this));
}

void Location::WarnOfObjectsOutsideLevels(const LocFolder & root) const
{
    for (const auto & object : root.GetObjects()) {
        // The side stripes hang on the root by design.
        if (!IsSideStripe(*object)) {
            m_pWarnings->AddWarning(object->GetDesign().GetLayer(),
                                    "the object is outside the level folders (the Folders directly under the root "
                                    "Group); it is left out.");
        }
    }
}

void Location::WarnOfSharedExtractIds() const
{
    std::map<int, const LocObject *> owners;
    for (const auto & object : CollectObjectsWithSubObjects()) {
        const int id = object->GetDesign().GetExtractId();
        // 0 is the id of layers the tools never numbered.
        if (id == 0) {
            continue;
        }
        // The first layer with an id keeps it; each later one is warned about against that first
        // layer, so three layers sharing id 7 give two warnings that both name the first.
        const auto inserted = owners.emplace(id, object.Get());
        if (inserted.second) {
            continue;
        }
        m_pWarnings->AddWarning(object->GetDesign().GetLayer(),
                                "the ExtractId " + zyn::ToXml(id) + " is that of '" +
                                    inserted.first->second->GetDesign().GetLayer().GetName(true) +
                                    "' too; both read the settings " + MakeObjectSettingsName(id) + " of " +
                                    GetLocationSettingsPath(m_Name) + ".xml. Give each layer its own ExtractId.");
    }
}

void Location::LoadSettings()
{
    // Each object and each of its sub-objects reads the settings node named after its own extract
    // id; where there is no node, the values stay as they were.
    auto read = MakeOperation([this](LocObject & object) {
        LocObjectList entries;
        object.GetDesign().CollectSubObjects(entries);
        entries.emplace_back(&object);
        for (const auto & entry : entries) {
            zyn::RefCounterPtr<zyn::XmlNode> node;
            if (m_pSettings->GetChild(MakeObjectSettingsName(entry->GetDesign().GetExtractId()), node)) {
                entry->GetSettings().Read(*node);
            }
        }
    });
    // Every object is visited in forward order.
    Accept(read, false);
    m_ZoomEnabled = m_pSettings->IsZoomEnabled();
    zyn::RefCounterPtr<zyn::XmlNode> particles;
    // The particles read their settings only when a "Particles" child exists.
    if (m_pSettings->GetChild("Particles", particles)) {
        m_pParticles->Read(*particles);
    }
}

void Location::InitializeObjects()
{
    // Objects are attached only after their settings have been read.
    auto attach = MakeOperation([this](LocObject & object) { object.AttachLayer(*this); });
    Accept(attach, false);
}

void Location::ReleaseObjects()
{
    // Each object gives up its graphics; the objects themselves stay in their folders.
    auto detach = MakeOperation([](LocObject & object) { object.DetachGraphics(); });
    Accept(detach, false);
}

void Location::Accept(LocObjectOperation & operation, bool reverse) const
{
    // Forward order visits the folders in order, each forwards; reverse order visits them from the
    // last, each reversed, so the whole order is mirrored.
    if (!reverse) {
        for (const auto & folder : m_LevelFolders) {
            folder->Accept(operation, false);
        }
        return;
    }
    for (auto folder = m_LevelFolders.rbegin(); folder != m_LevelFolders.rend(); ++folder) {
        (*folder)->Accept(operation, true);
    }
}

LocObjectList Location::CollectObjectsWithSubObjects() const
{
    LocObjectList objects;
    for (const auto & folder : m_LevelFolders) {
        CollectFolderObjects(*folder, objects);
    }
    LocObjectList entries;
    for (const auto & object : objects) {
        object->GetDesign().CollectSubObjects(entries);
        // Each object's sub-objects come before the object itself.
        entries.push_back(object);
    }
    return entries;
}

void Location::AttachScreen(LocationInfoScreen & screen, zyn::ProgressInfo progress)
{
    m_pScreen = &screen;
    // The packed quads are needed only while objects are activated; they are cleared again once
    // every object has been activated.
    LoadPackedQuads(m_Name, *m_pRootLayer);
    LocObjectList objects;
    for (const auto & folder : m_LevelFolders) {
        CollectFolderObjects(*folder, objects);
    }
    // Objects take the first 95 percent of the progress, and the particles take the rest.
    const zyn::ProgressInfo objectsProgress = progress.GetSubProgress(0.0f, 0.95f, "Objects Progress");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        LocObjectList entries;
        objects[i]->GetDesign().CollectSubObjects(entries);
        entries.push_back(objects[i]);
        for (const auto & entry : entries) {
            entry->Activate(screen);
        }
        // With 4 objects, the progress goes 0.25, 0.5, 0.75 and 1 of the objects' share.
        objectsProgress.SetProgress(static_cast<float>(i + 1) / static_cast<float>(objects.size()));
    }
    m_pRootLayer->ClearPackedRects();
    // The pictures are checked once every object has been activated.
    WarnOfMisfitPictures(*this);
    m_pParticles->AttachScreen(screen, progress.GetSubProgress(0.95f, 1.0f, "Particles Progress"));
}

void Location::DetachScreen()
{
    // Sub-objects are deactivated as well as their owners.
    for (const auto & object : CollectObjectsWithSubObjects()) {
        object->Deactivate();
    }
    m_pParticles->Detach();
    m_pScreen = nullptr;
}

zyn::PointT<float> Location::WindowToWorld(const zyn::PointT<int> & point) const
{
    // Without a screen, window and world units are the same.
    const zyn::CoordConv conv = m_pScreen ? m_pScreen->GetCoordConv() : zyn::CoordConv();
    return conv.WindowToWorld(point);
}

bool Location::HitTest(const zyn::PointT<int> & point, const zyn::PointT<int> & previousPoint, LocObjectList & results,
                       e_HitTestReason reason) const
{
    // Without a screen, results is left unchanged.
    if (!m_pScreen) {
        return false;
    }
    class Operation : public BoundedHitOperation {
    public:
        Operation(const Location & location, const zyn::PointT<int> & point, const zyn::PointT<int> & previousPoint,
                  LocObjectList & results, e_HitTestReason reason)
            : BoundedHitOperation(location.GetHitTestBoundLayer()), m_Location(location), m_Point(point),
              m_PreviousPoint(previousPoint), m_Results(results), m_Reason(reason)
        {
        }

    protected:
        void Test(LocObject & object) override
        {
            const LocObjectHitTest * hitTest = object.GetHitTest();
            // Found objects, and objects without a hit test, never join the results.
            if (object.GetGameState().IsFound() || !hitTest) {
                return;
            }
            // An object under either the current point or the previous one counts; when the two
            // are the same, only one test is made.
            if (hitTest->HitTest(m_Location.WindowToWorld(m_Point), m_Reason) ||
                (m_PreviousPoint != m_Point && hitTest->HitTest(m_Location.WindowToWorld(m_PreviousPoint), m_Reason))) {
                m_Results.emplace_back(&object);
            }
        }

    private:
        const Location & m_Location;
        zyn::PointT<int> m_Point;
        zyn::PointT<int> m_PreviousPoint;
        LocObjectList & m_Results;
        e_HitTestReason m_Reason;
    };
    Operation operation(*this, point, previousPoint, results, reason);
    // The reverse walk sets the order of results, and the bound layer cuts off whatever comes
    // after it in that order.
    Accept(operation, true);
    return !results.empty();
}

bool Location::HitTestDrag(const zyn::PointT<int> & point, const LocBackground & dragged, LocObjectList & results) const
{
    if (!m_pScreen) {
        return false;
    }
    class Operation : public BoundedHitOperation {
    public:
        Operation(const Location & location, const zyn::PointT<int> & point, const LocBackground & dragged,
                  LocObjectList & results)
            : BoundedHitOperation(location.GetHitTestBoundLayer()), m_Location(location),
              m_Point(location.WindowToWorld(point)), m_Dragged(dragged), m_Results(results),
              m_DragRect(location.m_pScreen->GetCoordConv().WorldToWindow(dragged.GetDragRect()))
        {
        }

    protected:
        void Test(LocObject & object) override
        {
            const LocObjectHitTest * hitTest = object.GetHitTest();
            if (!hitTest) {
                return;
            }
            // Unlike HitTest, this does not skip found objects; a hit at the drop point or any
            // overlap with the dragged object counts.
            if (hitTest->HitTest(m_Point, HitTestDrop) || OverlapsDragged(*hitTest)) {
                m_Results.emplace_back(&object);
            }
        }

    private:
        // Samples the dragged object's window rectangle on a grid of about 15 x 15 steps
        // (at least 5 pixels apart) for a point that hits both.
        bool OverlapsDragged(const LocObjectHitTest & hitTest) const
        {
            const LocObjectHitTest * draggedHitTest = m_Dragged.GetHitTest();
            if (!draggedHitTest) {
                return false;
            }
            // A 300 x 60 rectangle gives a column step of 20 and a row step of 5, because 60 / 15
            // = 4 is raised to the minimum.
            const int columnStep = std::max(m_DragRect.GetWidth() / 15, 5);
            const int rowStep = std::max(m_DragRect.GetHeight() / 15, 5);
            // The right and bottom edges are not sampled.
            for (int x = m_DragRect.left; x < m_DragRect.right; x += columnStep) {
                for (int y = m_DragRect.top; y < m_DragRect.bottom; y += rowStep) {
                    const zyn::PointT<float> sample = m_Location.WindowToWorld(zyn::PointT<int>(x, y));
                    // A sample counts only where both the dragged object and the tested one report
                    // a hit.
                    if (draggedHitTest->HitTest(sample, HitTestDrop) && hitTest.HitTest(sample, HitTestDrop)) {
                        return true;
                    }
                }
            }
            return false;
        }

        const Location & m_Location;
        zyn::PointT<float> m_Point;
        const LocBackground & m_Dragged;
        LocObjectList & m_Results;
        zyn::RectT<int> m_DragRect;
    };
    Operation operation(*this, point, dragged, results);
    Accept(operation, true);
    return !results.empty();
}

zyn::RefCounterPtr<LocObject> Location::ClickDown(const LocObjectList & objects)
{
    LogObjects("BEGIN Location::ClickDown.", objects);
    Signal(&LocationEventSink::OnObjectClickDown, *this, objects);
    for (const auto & object : objects) {
        // The first drag-enabled background in the list is returned; without one the result is
        // null.
        const auto * background = dynamic_cast<const LocBackground *>(object.Get());
        if (object->GetObjectType() == LocObjectBackground && background && background->IsDragEnabled()) {
            return object;
        }
    }
    return zyn::RefCounterPtr<LocObject>();
}

zyn::RefCounterPtr<LocObject> Location::FindClickableSearchObject(const LocObjectList & objects) const
{
    for (const auto & object : objects) {
        const e_LocObjectType type = object->GetObjectType();
        if (type != LocObjectSearch && type != LocObjectInventory) {
            continue;
        }
        // GetGameState returns the common state, so the cast checks that it is a search state.
        const auto * state = dynamic_cast<const LocSearchGameState *>(&object->GetGameState());
        // An object must exist, be shown, not yet be found and take part in the search to be found
        // by this click.
        if (state && state->IsExisting() && !state->IsHidden() && !state->IsFound() && state->IsActive()) {
            return object;
        }
    }
    return zyn::RefCounterPtr<LocObject>();
}

zyn::RefCounterPtr<LocObject> Location::ClickUp(const LocObjectList & objects, const zyn::PointT<int> & point)
{
    LogObjects("BEGIN Location::ClickUp.", objects);
    Signal(&LocationEventSink::OnLocationClicked, *this, objects.empty());
    if (const zyn::RefCounterPtr<LocObject> found = FindClickableSearchObject(objects)) {
        // FindClickableSearchObject has already checked this cast.
        auto & state = static_cast<LocSearchGameState &>(found->GetGameState());
        // The second argument is true only for the special object. A found object ends the click,
        // so no click signals follow and no passage is entered.
        state.SetFound(true, state.IsActive() && state.IsSpecial(), std::string());
        return found;
    }
    // A miss is signalled before the click signals, whatever the clicked objects are.
    Signal(&LocationEventSink::OnLocationMissedSearchObject, *this);
    ObjectClickInfo info;
    info.objects = &objects;
    Signal(&LocationEventSink::OnObjectClicked, *this, &info);
    Signal(&LocationEventSink::OnObjectClickedPost, *this, &info);
    // When a sink has handled the click, no animations start and no passage is entered.
    if (info.handled) {
        return zyn::RefCounterPtr<LocObject>();
    }
    // Animations start on each clicked object's name before a passage is looked for.
    StartAnimations(objects, AnimationStartOnClick);
    return EnterPassage(objects, point);
}

zyn::RefCounterPtr<LocObject> Location::EnterPassage(const LocObjectList & objects, const zyn::PointT<int> & point)
{
    // Only the first passage in the list is considered.
    const auto passage = std::find_if(objects.begin(), objects.end(), [](const zyn::RefCounterPtr<LocObject> & o) {
        return o->GetObjectType() == LocObjectPassage;
    });
    if (passage == objects.end()) {
        return zyn::RefCounterPtr<LocObject>();
    }
    PassageEnterRequest request;
    request.passage = passage->Get();
    Signal(&LocationEventSink::OnPassageWantEnter, *this, &request);
    // Any sink can refuse the entry by clearing allowed.
    if (!request.allowed) {
        return zyn::RefCounterPtr<LocObject>();
    }
    (*passage)->GetObjectEvents().Signal(&LocObjectEventSink::OnPassageClicked, **passage, WindowToWorld(point));
    return *passage;
}

void Location::StartAnimations(const LocObjectList & objects, e_AnimationStartCondition condition)
{
    // Every animation in the location is triggered once for each clicked object.
    LocFindObjectsByTypeOperation animations(LocObjectAnimation);
    Accept(animations, false);
    for (const auto & object : animations.GetObjects()) {
        auto * animation = dynamic_cast<LocAnimation *>(object.Get());
        if (!animation) {
            continue;
        }
        for (const auto & cause : objects) {
            animation->Trigger(condition, cause->GetName());
        }
    }
}

void Location::StartOnEnterAnimations()
{
    // Gathered first: a start may change what the walk would visit.
    std::vector<zyn::RefCounterPtr<LocAnimation>> animations;
    std::vector<zyn::RefCounterPtr<LocMotion>> motions;
    auto collect = MakeOperation([&animations, &motions](LocObject & object) {
        // An animation object is not checked for a motion.
        if (auto * animation = dynamic_cast<LocAnimation *>(&object)) {
            animations.emplace_back(animation);
            return;
        }
        LocMotion * motion = object.GetMotion();
        // Only motions that start on entering are started here.
        if (motion && motion->GetStartCondition() == LocMotion::StartOnEnter) {
            motions.emplace_back(motion);
        }
    });
    Accept(collect, false);
    for (const auto & animation : animations) {
        animation->Trigger(AnimationStartOnEnter, std::string());
    }
    for (const auto & motion : motions) {
        motion->Start();
    }
}

bool Location::SwipeObjects(const zyn::GestureEvent & gesture)
{
    LocObjectList hits;
    // The gesture's start point serves as both the current and the previous point.
    HitTest(gesture.start, gesture.start, hits, HitTestClick);
    ObjectSwipeInfo info;
    info.objects = &hits;
    info.direction = zyn::PointT<int>(gesture.horizontal, gesture.vertical);
    info.turnSign = gesture.rotation;
    Signal(&LocationEventSink::OnObjectSwiped, *this, &info);
    return info.handled;
}

bool Location::SwipeToPassage(const zyn::GestureEvent & gesture)
{
    LocFindObjectsByTypeOperation passages(LocObjectPassage);
    Accept(passages, true);
    const zyn::PointT<int> direction(gesture.horizontal, gesture.vertical);
    const zyn::PointT<float> end = WindowToWorld(gesture.end);
    // The nearest passage that can be entered and the nearest that cannot; ties keep the
    // upper one.
    LocObject * nearest[2] = {nullptr, nullptr};
    float distances[2] = {0.0f, 0.0f};
    for (const auto & object : passages.GetObjects()) {
        const auto * passage = dynamic_cast<const LocPassage *>(object.Get());
        // Only passages whose swipe direction equals the gesture's direction exactly take part.
        if (!passage || passage->GetSwipeDirection() != direction) {
            continue;
        }
        const zyn::PointT<float> offset = object->GetCenter() - end;
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        const int slot = passage->CanEnter() ? 0 : 1;
        // The strict comparison keeps the passage met first in the walk when distances tie.
        if (!nearest[slot] || distance < distances[slot]) {
            nearest[slot] = object.Get();
            distances[slot] = distance;
        }
    }
    // An enterable passage wins even over a closer one that cannot be entered.
    const zyn::RefCounterPtr<LocObject> candidate = nearest[0] ? nearest[0] : nearest[1];
    if (!candidate) {
        return false;
    }
    const LocObjectList clicked = {candidate};
    ObjectClickInfo info;
    info.objects = &clicked;
    // Only OnObjectClickedPost is signalled, unlike ClickUp, which also sends OnLocationClicked
    // and OnObjectClicked.
    Signal(&LocationEventSink::OnObjectClickedPost, *this, &info);
    PassageEnterRequest request;
    request.passage = candidate.Get();
    Signal(&LocationEventSink::OnPassageWantEnter, *this, &request);
    if (!request.allowed) {
        return false;
    }
    // The passage's centre stands for the clicked point.
    candidate->GetObjectEvents().Signal(&LocObjectEventSink::OnPassageClicked, *candidate, candidate->GetCenter());
    return true;
}

e_CombineResult Location::DropObject(const zyn::PointT<int> & point, const LocBackground & dragged)
{
    LocObjectList hits;
    // The hits may be empty; the combine signals are sent anyway.
    HitTestDrag(point, dragged, hits);
    LogInfo("SIGNAL OnObjectDropped: " + dragged.GetName());
    for (const auto & hit : hits) {
        LogInfo("HitObject: " + hit->GetName());
    }
    ObjectCombineInfo info;
    info.draggedName = dragged.GetName();
    info.hitObjects = hits;
    info.point = point;
    // A drop has a single point, so both points get the same value.
    info.secondPoint = point;
    Signal(&LocationEventSink::OnObjectCombine, *this, &info);
    Signal(&LocationEventSink::OnObjectCombineResult, *this, &info);
    LogInfo("RESULT LocationEventSink::OnObjectCombineResult: " + std::to_string(info.result));
    return info.result;
}

void Location::CancelDrag(const LocBackground & dragged)
{
    LogInfo("SIGNAL OnObjectDragCancelled: " + dragged.GetName());
    ObjectCombineInfo info;
    info.draggedName = dragged.GetName();
    // A cancel sends only the result signal, with a silent failure, and no OnObjectCombine.
    info.result = CombineFailedSilently;
    Signal(&LocationEventSink::OnObjectCombineResult, *this, &info);
}

bool Location::GetHoverCursor(std::string & cursor, zyn::RefCounterPtr<LocObject> * object,
                              const LocObjectList & hitObjects, std::string * tooltip) const
{
    const bool searching = m_GameState.IsSearchInProgress();
    LocObject * choice = nullptr;
    // The list is walked from its end and each cursor found replaces the one before, so the first
    // object in the list that gives a cursor wins. While searching, a search object stops the walk
    // at once: for a passage A followed by a search object B, B wins while searching and A wins
    // otherwise.
    for (auto hit = hitObjects.rbegin(); hit != hitObjects.rend(); ++hit) {
        const LocObjectHitTest * hitTest = (*hit)->GetHitTest();
        std::string name;
        if (!hitTest || !hitTest->GetCursorName(name, searching)) {
            continue;
        }
        choice = hit->Get();
        cursor = name;
        if (searching && choice->GetObjectType() == LocObjectSearch) {
            break;
        }
    }
    if (!choice) {
        return false;
    }
    if (object) {
        *object = choice;
    }
    if (tooltip) {
        // The tooltip comes from the chosen object's hit test.
        choice->GetHitTest()->GetTooltipText(*tooltip);
    }
    return true;
}

void Location::OnObjectFound(LocObject & object)
{
    // While events are off, nothing is logged or signalled.
    if (!m_EventsEnabled) {
        return;
    }
    LogInfo("SIGNAL OnObjectFound: " + object.GetFullName());
    Signal(&LocationEventSink::OnObjectFound, *this, object);
}

void Location::OnObjectVanished(LocObject & object)
{
    if (!m_EventsEnabled) {
        return;
    }
    LogInfo("SIGNAL OnObjectVanished: " + object.GetFullName());
    Signal(&LocationEventSink::OnObjectVanished, *this, object);
}

void Location::OnAnimationOver(LocAnimationCase & animationCase)
{
    // The end of an animation is signalled even while events are off.
    LogInfo("SIGNAL OnAnimationOver: '" + animationCase.GetObject().GetName() + "'");
    Signal(&LocationEventSink::OnAnimationOver, *this, animationCase);
}

void Location::OnMotionOver(LocObject & object)
{
    LogInfo("SIGNAL OnMotionOver: '" + object.GetName() + "'");
    Signal(&LocationEventSink::OnMotionOver, *this, object);
}

void Location::OnPassageClicked(LocObject & passage, const zyn::PointT<float> & point)
{
    if (!m_EventsEnabled) {
        return;
    }
    LogInfo("SIGNAL OnPassageClicked: '" + passage.GetName() + "'");
    PassageClickInfo info;
    info.passage = &passage;
    info.point = point;
    Signal(&LocationEventSink::OnPassageClicked, *this, &info);
}

void Location::OnObjectChanged(LocObject & object)
{
    // Changes are signalled without a log line and whether or not events are on.
    Signal(&LocationEventSink::OnObjectChanged, *this, object);
}

} // namespace TarnelCore
