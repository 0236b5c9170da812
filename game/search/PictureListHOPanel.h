#pragma once

#include "engine/runtime/Point.h"
#include "game/search/HOPanel.h"

#include <vector>

namespace zyn {
class TImage;
class TText;
}

namespace TarnelCore {

// The picture list: a row of thumbnails, each scaled down to fit "ThumbnailSize", with a
// count ("3x") while its entry has two objects or more to find. As many as fit are shown;
// a done entry fades out, the row closes up, and waiting entries fade in at its end.
class PictureListHOPanel : public HOPanel {
public:
    PictureListHOPanel(zyn::Screen & screen, zyn::ProgressInfo progress);
    ~PictureListHOPanel() override;

    int GetTaskType() const override { return 2; }
    void CreateItemBinding(zyn::RefCounterPtr<PositionBinding> & binding) const override;
    bool IsItemPanel() const override { return true; }

    void OnSearchObjectCollected(HOCollector & collector, int item) override;

    int GetPlaceCount() const { return m_Places; }
    float GetSpacing() const { return m_Spacing; }
    float GetMargin() const { return m_Margin; }
    // The thumbnail and the count of each item, in item order.
    zyn::TImage & GetThumbnail(int item) const { return *m_Thumbnails[item]; }
    zyn::TText & GetCounter(int item) const { return *m_Counters[item]; }
    // The items in the row, in row order.
    const std::vector<int> & GetShownItems() const { return m_Shown; }

protected:
    void UpdateItems(float dt) override;
    void OnCollectorChanged() override;

private:
    void BuildThumbnails();
    void ReleaseThumbnails();
    void LayoutThumbnails();
    void ShowItem(int item);
    void UpdateSlide(float dt);
    void UpdateFades(float dt);
    void FillFreeSpace();
    int GetRemainingCount(int item) const;
    float GetThumbnailX(int item) const;
    void PlaceThumbnail(int item, float x) const;
    bool Fits(float x) const;

    std::vector<zyn::RefCounterPtr<zyn::TImage>> m_Thumbnails;
    std::vector<zyn::RefCounterPtr<zyn::TText>> m_Counters;
    std::vector<int> m_Shown;
    std::vector<int> m_FadingOut;
    std::vector<int> m_FadingIn;
    std::vector<int> m_CountersFadingOut;
    zyn::RefCounterPtr<zyn::TSound> m_pSoundThumbIn;
    zyn::RefCounterPtr<zyn::TSound> m_pSoundThumbOut;
    zyn::PointT<float> m_ThumbnailSize;
    float m_Width;
    int m_Places = 0;
    float m_Spacing = 0.0f;
    float m_Margin = 0.0f;
    float m_SlideSpeed;
};

} // namespace TarnelCore
