#pragma once

#include "engine/particles/magic/MP_Atlas.h"
#include "engine/runtime/RefCounter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zyn {

class MP_Atlas_WRAP;

// One library atlas kept on several renderers: it remembers its frames so that a renderer
// that comes later gets them all.
class MP_Atlas_MultiRenderer : public MP_Atlas_Impl {
public:
    MP_Atlas_MultiRenderer(int width, int height, const std::string & file, const std::string & folder);
    ~MP_Atlas_MultiRenderer() override;

    MP_Atlas * GetAtlasFor(Renderer & renderer) override;
    void PutImage(Image & image, const PointT<int> & position) override;

    void AddRenderer(Renderer & renderer);
    void RemoveRenderer(Renderer & renderer);

private:
    struct StoredFrame {
        RefCounterPtr<Image> image;
        PointT<int> position;
    };

    int m_Width;
    int m_Height;
    std::string m_File;
    std::string m_Folder;
    std::vector<StoredFrame> m_Frames;
    std::map<Renderer *, std::unique_ptr<MP_Atlas_WRAP>> m_Atlases;
};

} // namespace zyn
