#pragma once

namespace TarnelCore {

class Location;

// Object mistakes of a location's description that would only show as an object missing from
// the scene, or a level that cannot be finished: each is logged as a warning naming the
// description and the object. None of them stops the location from loading.
//  - an object without a Position that reads (not drawn), or with a reversed one;
//  - an object whose picture is missing (drawn as nothing);
//  - a search object wholly outside the location's world (never on the screen).
void WarnOfUnshownObjects(const Location & location);

// Search objects whose picture is not of its Position's size, once the location's pictures
// are loaded: the picture is drawn about its place's anchor at its own size, which a game
// maker rarely means. Clicks count where the picture is drawn. Only real pictures with a
// Position that reads count: a missing picture and a Position that does not read or is
// reversed have warnings of their own.
void WarnOfMisfitPictures(const Location & location);

} // namespace TarnelCore
