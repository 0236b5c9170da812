#include "engine/screens/CursorScreen.h"

#include "engine/resources/ResourceLoader.h"

#include "support/ControlScene.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

// The cursor layer over framework settings of each kind: without cursors of the game's own
// the system cursor shows and nothing is reported; described cursors start with the first
// one; a click effect that does not load is reported and costs only the effect, not the cursor.
TEST(CursorScreenTest, TheSystemCursorStandsInForMissingOrBrokenCursors)
{
    struct Case {
        const char * framework;
        bool systemCursor;
        bool reported;
    };
    const Case cases[] = {
        {"<framework/>", true, false},
        {"<framework><TCursor><CursorStd><Source>gfx/arrow</Source></CursorStd>"
         "<CursorAni><Source>gfx/arrow</Source></CursorAni></TCursor></framework>",
         false, false},
        {"<framework><TCursor><CursorStd><Source>gfx/arrow</Source><ClickParticleEffect>"
         "<Source>fx/nowhere.pyro</Source></ClickParticleEffect></CursorStd></TCursor></framework>",
         false, true},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.framework);
        test::ControlScene scene;
        scene.WriteImage("gfx/arrow", 32, 32, Color::White());
        scene.data.Write("xml/framework.xml", c.framework);
        ResourceLoader::Instance().ClearCache();
        test::LogCapture log;

        const RefCounterPtr<impl::CursorScreen> cursors(new impl::CursorScreen(*scene.setup.context));
        cursors->CalcScene();

        EXPECT_EQ(cursors->IsSystemCursor(), c.systemCursor);
        EXPECT_EQ(cursors->GetCursorObject() == nullptr, c.systemCursor);
        EXPECT_EQ(log.Count(e_LogRecord::Exception) > 0, c.reported);
        if (!c.systemCursor) {
            EXPECT_EQ(cursors->GetCursorObject()->GetObjectName(), "CursorStd");
        }
    }
}

} // namespace
} // namespace zyn
