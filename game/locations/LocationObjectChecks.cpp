/*
 * Logs mistakes in a location's description that would otherwise show only as missing or
 * unfindable objects. Each helper checks one object, and Warn prefixes the message with the
 * description path and the object's full name. Both entry points walk every object, sub-objects
 * included, after asking once whether the location uses packed graphics. The unshown-object walk
 * lets a failed Position check skip the other checks. The misfit-picture walk compares the sizes
 * of search objects only.
 */
#include "game/locations/LocationObjectChecks.h"

#include "engine/resources/DataResourceLoader.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocImage.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"
#include "game/locations/LocationPaths.h"
#include "game/locations/LocationSettings.h"

namespace TarnelCore {
namespace {

bool IsSearchObject(const LocLayer & layer)
{
    // Required and optional search objects are both checked.
    return layer.GetType() == LocLayerSearchObject || layer.GetType() == LocLayerSearchObjectOptional;
}

bool IsZeroSized(const zyn::RectT<float> & rect)
{
    // Both sides must be zero; a rectangle with width but no height does not count.
    return rect.GetWidth() == 0.0f && rect.GetHeight() == 0.0f;
}

bool IsReversed(const zyn::RectT<float> & rect)
{
    // Either axis being flipped is enough; a zero-sized rectangle is never reversed.
    return rect.right < rect.left || rect.bottom < rect.top;
}

// A location drawn from packed graphics has its pictures in the atlas, not as files.
bool IsPacked(const Location & location)
{
    // Packed when the location's quads file exists for this platform.
    return zyn::ResourceLoader::Instance().Data().IsExisting(
        GetLocationQuadsPath(location.GetName(), zyn::PlatformId(false)));
}

bool HasPicture(const LocObject & object)
{
    const std::string source = object.GetDesign().GetMainLayer().GetSource();
    // An empty source counts as having a picture, so objects without one are never warned about.
    return source.empty() || zyn::ResourceLoader::Instance().Data().IsExisting(source);
}

bool Overlaps(const zyn::RectT<float> & a, const zyn::RectT<float> & b)
{
    // The inequalities are strict. An object from x = -10 to 0 only touches a world that starts at
    // 0, so it counts as outside.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void Warn(const Location & location, const LocObject & object, const std::string & text)
{
    // Messages read "<description path>.xml: the object '<full name>' <text>".
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning, GetLocationDescriptionPath(location.GetName()) +
                                                             ".xml: the object '" + object.GetFullName() + "' " + text);
}

// Returns false when the object has no rectangle, after saying so.
bool CheckPosition(const Location & location, const LocObject & object)
{
    if (!IsZeroSized(object.GetDesign().GetRect())) {
        return true;
    }
    Warn(location, object,
         "has no Position that reads as \"left, right, top, bottom\" (a misspelt element is not read); it is not drawn.");
    return false;
}

// Returns false when the rectangle is reversed, after saying so.
bool CheckOrder(const Location & location, const LocObject & object)
{
    if (!IsReversed(object.GetDesign().GetRect())) {
        return true;
    }
    Warn(location, object,
         "has a Position whose right is less than its left or whose bottom is less than its top; a Position is "
         "written \"left, right, top, bottom\".");
    return false;
}

void CheckPicture(const Location & location, const LocObject & object)
{
    if (!HasPicture(object)) {
        const std::string source = object.GetDesign().GetMainLayer().GetSource();
        Warn(location, object, "has no picture " + source + "; it is not drawn.");
    }
}

void CheckInWorld(const Location & location, const LocObject & object)
{
    const zyn::PointT<float> size = location.GetSettings().GetDimensions();
    // The world runs from the origin to the location's Dimensions.
    const zyn::RectT<float> world(0.0f, 0.0f, size.x, size.y);
    const zyn::RectT<float> rect = object.GetDesign().GetRect();
    if (Overlaps(rect, world)) {
        return;
    }
    Warn(location, object,
         "lies outside the location's world (its Dimensions, " + zyn::ToXml(size.x) + " x " + zyn::ToXml(size.y) +
             "); it can never be found.");
}

std::string SizeText(const zyn::PointT<float> & size)
{
    return zyn::ToXml(size.x) + " x " + zyn::ToXml(size.y);
}

// Only a real picture and a Position that reads: a missing picture's placeholder and a
// Position that is unreadable or reversed have warnings of their own.
void CheckPictureSize(const Location & location, const LocObject & object, bool packed)
{
    const zyn::RectT<float> rect = object.GetDesign().GetRect();
    // In a packed location the pictures sit in the atlas, so no picture-file check applies there.
    if (IsZeroSized(rect) || IsReversed(rect) || (!packed && !HasPicture(object))) {
        return;
    }
    // Only LocImage images carry sprites to compare; any other kind of image is skipped.
    const auto * image = dynamic_cast<const LocImage *>(&object.GetImage());
    if (!image) {
        return;
    }
    for (const auto & entry : image->GetSprites()) {
        const zyn::PointT<float> position = entry.second->GetOwnRect().GetSize();
        const zyn::PointT<float> drawn = image->GetDrawnRect(*entry.first, *entry.second).GetSize();
        // Exact float equality: an own size of 100 x 80 drawn at 120 x 80 is warned about.
        if (drawn == position) {
            continue;
        }
        Warn(location, object,
             "has a picture of " + SizeText(drawn) + " for its Position of " + SizeText(position) +
                 "; it is drawn at its own size about its Position's middle, and clicks count on the picture as "
                 "drawn. Give the Position the picture's size.");
        // At most one warning per object, for its first mismatching sprite.
        return;
    }
}

} // namespace

void WarnOfMisfitPictures(const Location & location)
{
    const bool packed = IsPacked(location);
    for (const auto & object : location.CollectObjectsWithSubObjects()) {
        if (IsSearchObject(object->GetDesign().GetLayer())) {
            CheckPictureSize(location, *object, packed);
        }
    }
}

void WarnOfUnshownObjects(const Location & location)
{
    const bool packed = IsPacked(location);
    for (const auto & object : location.CollectObjectsWithSubObjects()) {
        // An object without a readable Position gets only that warning.
        if (!CheckPosition(location, *object)) {
            continue;
        }
        // A reversed Position still has its picture checked but skips the in-world check, since
        // its overlap would mean nothing.
        const bool ordered = CheckOrder(location, *object);
        // Packed locations skip the missing-picture check.
        if (!packed) {
            CheckPicture(location, *object);
        }
        if (ordered && IsSearchObject(object->GetDesign().GetLayer())) {
            CheckInWorld(location, *object);
        }
    }
}

} // namespace TarnelCore
