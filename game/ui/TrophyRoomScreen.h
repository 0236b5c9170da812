#pragma once

#include "engine/runtime/Rect.h"
#include "engine/screens/Gesture.h"
#include "engine/screens/TModalScreen.h"
#include "game/trophies/TrophyList.h"

#include <string>
#include <vector>

namespace zyn {
class SwipeGesture;
class TButton;
class TImage;
class TObject;
class TText;
class WorldProjection;
} // namespace zyn

namespace TarnelCore {

// The modal screen "framework/Screens/TrophyRoom" that shows every trophy of the list with its
// icon, title and description: collected ones with the sprite id + "_a" and full texts, the
// others with id + "_d" and dimmed texts. The trophies fill a grid column by column, top to
// bottom; "ColumnsCount" columns make a page, and the pages slide sideways through the arrows
// "Left" and "Right", a swipe or a click on a page dot. The trophies are drawn right after the
// object "IconsInsertPos", cut to the "Window" rectangle, and those beside the shown page fade
// out over one column. "Numbers" counts the collected ones. A button other than the arrows
// ends the room with its name.
class TrophyRoomScreen : public zyn::TModalScreen,
                         public zyn::GestureEventSink,
                         public TrophyListEventSink {
public:
    static constexpr const char * c_Path = "framework/Screens/TrophyRoom";

    // The layout of "Properties"; counts, steps and times that are not positive take their
    // defaults, since pages, columns, fades and the slide divide by them.
    struct Layout {
        int columns = 1;
        int rows = 1;
        float xStep = 100.0f;
        float yStep = 100.0f;
        float capTextOffset = 10.0f;
        float captionYOffset = -3.0f;
        float dotOffset = 10.0f;
        float pageSlideTime = 0.5f;
        float notCollectedAlpha = 0.5f;
        zyn::RectT<float> window{0.0f, 0.0f, 1360.0f, 800.0f};
    };

    // What the room shows of one trophy; exactly one of the icons is set.
    struct TrophyPlace {
        zyn::RefCounterPtr<zyn::TImage> collected;
        zyn::RefCounterPtr<zyn::TImage> notCollected;
        zyn::RefCounterPtr<zyn::TText> caption;
        zyn::RefCounterPtr<zyn::TText> description;

        zyn::TImage & Icon() const { return collected ? *collected : *notCollected; }
    };

    // Throws when "Icon", "IconCaption", "IconText" or "Numbers" is missing.
    TrophyRoomScreen(zyn::GameContext & context, zyn::ProgressInfo progress, TrophyList & trophies);
    ~TrophyRoomScreen() override;

    // The collected trophies of the list and all its trophies: "3 / 20".
    static std::string FormatTrophyCount(const TrophyList & trophies);

    const Layout & GetLayout() const { return m_Layout; }
    const std::vector<TrophyPlace> & GetPlaces() const { return m_Places; }
    // The dots of the pages, the first one "Dot" itself; none without "Dot".
    const std::vector<zyn::RefCounterPtr<zyn::TImage>> & GetPageDots() const { return m_Dots; }
    int GetPageCount() const { return m_PageCount; }
    // The page the room shows or slides to.
    int GetPage() const { return m_Page; }
    // In pages: 1.5 is half way between pages 1 and 2.
    float GetSlidePosition() const { return m_SlidePosition; }

    // Moves the page by delta within the pages; each change takes "PageSlideTime".
    void ChangePage(int delta);

    // A room over the same list, on its first page.
    void Recreate(zyn::ProgressInfo progress) override;
    void CalcScene() override;
    void OnButtonClick(zyn::TButton & button) override;
    void OnGesture(zyn::Gesture & gesture, const zyn::GestureEvent & event) override;
    // A left release that is not the end of an arrow's click may hit a page dot; the room does
    // not close on outside clicks.
    void OnMouseButtonUp(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    void OnTouchesEnded(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnTrophyListChanged(TrophyList & list) override;

protected:
    void RenderObjects() override;

private:
    void FindObjects();
    void ReadLayout();
    void BuildIcons();
    TrophyPlace BuildPlace(const TrophyInfo & trophy, int index);
    void BuildPageDots();
    void PlaceIcons();
    void UpdateArrows();
    void UpdateActiveDot();
    void ClickPageDot(const zyn::PointT<int> & windowPoint);
    void DrawIcons();
    bool IsArrowPressed() const;

    zyn::RefCounterPtr<TrophyList> m_pTrophies;
    zyn::RefCounterPtr<zyn::TImage> m_pIcon;
    zyn::RefCounterPtr<zyn::TText> m_pIconCaption;
    zyn::RefCounterPtr<zyn::TText> m_pIconText;
    std::vector<TrophyPlace> m_Places;
    zyn::RefCounterPtr<zyn::TButton> m_pLeft;
    zyn::RefCounterPtr<zyn::TButton> m_pRight;
    zyn::RefCounterPtr<zyn::TText> m_pNumbers;
    zyn::RefCounterPtr<zyn::TImage> m_pDot;
    std::vector<zyn::RefCounterPtr<zyn::TImage>> m_Dots;
    zyn::RefCounterPtr<zyn::TImage> m_pActiveDot;
    zyn::RefCounterPtr<zyn::TObject> m_pInsertPos;
    Layout m_Layout;
    int m_PageCount = 0;
    int m_Page = 0;
    float m_SlidePosition = 0.0f;
    float m_SlideSpeed = 0.0f;
    zyn::RefCounterPtr<zyn::SwipeGesture> m_pSwipe;
    zyn::RefCounterPtr<zyn::WorldProjection> m_pWindowProjection;
};

} // namespace TarnelCore
