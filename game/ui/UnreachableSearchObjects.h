#pragma once

namespace TarnelCore {

class HOCollector;
class UIPanel;

// Warns, naming the location's description and the object, of every object of the search
// that the player cannot click: one outside the part of the world that the location screen
// shows (zooming in shows less of that part, never more), and, where the location cannot be
// zoomed, one that lies wholly under the in-game panel. A level with such an object can never
// be finished.
void WarnOfUnreachableSearchObjects(const HOCollector & collector, const UIPanel & panel);

} // namespace TarnelCore
