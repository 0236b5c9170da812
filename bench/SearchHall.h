/*
 * Builds a one-location game and starts a word-list collector on it. The constructor first writes
 * a hall of 300 search objects, its settings and a catalogue naming it into the data folder, then
 * lets writeData add more. Only after that does it create the game state through the test factory.
 * It then gives the hall's objects cyclic text ids, and creates the task and the collector over
 * that state and location. data and factory are declared before state, so both exist before the
 * constructor body uses them.
 */
#pragma once

#include "engine/runtime/XmlNode.h"
#include "game/flow/GameState.h"
#include "game/locations/LocFolder.h"
#include "game/locations/Location.h"
#include "game/search/HOCollector.h"
#include "game/search/HOTask.h"

#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/TestLocObjects.h"
#include "support/XmlText.h"

#include <functional>
#include <string>

namespace zyn::bench {

// A hall of 300 search objects in a game of that one location, and a word list of 20
// entries running on it; the objects' text ids cycle over textIds, so an entry matches
// 300 / textIds objects. writeData adds to the data what else the game is to read.
struct SearchHall {
    static constexpr int c_Objects = 300;
    static constexpr int c_Items = 20;

    explicit SearchHall(int textIds, const std::function<void(test::LocationDataFolder &)> & writeData = {})
    {
        test::XmlElementText level = test::LayerXml("Folder", "level");
        for (int k = 0; k < c_Objects; ++k) {
            // Objects are named o0 to o299 with ExtractId 1 to 300.
            level.Add(test::LayerXml("SearchObject", "o" + std::to_string(k)).Key("ExtractId", std::to_string(k + 1)));
        }
        data.WriteDescription("hall", test::LayerXml("Folder", "hall").Add(level));
        data.WriteSettings("hall", "<OriginalDimensions>1360, 800</OriginalDimensions>");
        data.WriteDocument("xml/locations.xml", "<Locations><StartLocation>hall</StartLocation><Location><Name>hall"
                                                "</Name><Source>pic</Source></Location></Locations>");
        if (writeData) {
            writeData(data);
        }
        // Created only after every document, including those from writeData, is in place.
        state = new TarnelCore::GameState(ProgressInfo::NoProgress(), factory);
        TarnelCore::Location & hall = state->GetCurrentLocation();
        int k = 0;
        // The hall's single level folder.
        for (const auto & object : hall.GetLevelFolders().front()->GetObjects()) {
            // With textIds 3, objects get t0, t1, t2, t0 and so on, so t0 to t2 each match 100
            // objects and t3 to t19 match none. The reference dynamic_cast throws std::bad_cast
            // for any object that is not a TestLocObject.
            dynamic_cast<test::TestLocObject &>(*object).SetTextId("t" + std::to_string(k++ % textIds));
        }
        std::string ids;
        for (int item = 0; item < c_Items; ++item) {
            // Produces "t0,t1,...,t19" with no leading comma.
            ids += (item ? ",t" : "t") + std::to_string(item);
        }
        const RefCounterPtr<XmlNode> taskNode = test::ParseXml(
            "<HOTask><TaskType>wordlist</TaskType><SearchPool><SearchBlock><SearchIds>" + ids +
            "</SearchIds></SearchBlock></SearchPool></HOTask>");
        TarnelCore::HOTask::Create(task, *taskNode, *test::ParseXml("<HOTask/>"));
        TarnelCore::HOCollector::Create(*task, *state, hall, collector);
    }

    test::LocationDataFolder data;
    test::TestLocObjectFactory factory;
    RefCounterPtr<TarnelCore::GameState> state;
    RefCounterPtr<TarnelCore::HOTask> task;
    RefCounterPtr<TarnelCore::HOCollector> collector;
};

} // namespace zyn::bench
