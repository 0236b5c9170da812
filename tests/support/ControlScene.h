#pragma once

#include "engine/resources/SettingsNode.h"
#include "engine/screens/Screen.h"
#include "engine/shell/MouseInput.h"
#include "engine/tobjects/TObject.h"

#include "support/GameDataFolder.h"
#include "support/ScreenSetup.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zyn::test {

// An active screen on a recording renderer over a fresh data folder, with the pictures,
// descriptions, frames and synthetic window input that tests of controls need. The world is
// the window's size, so window points are world points.
class ControlScene {
public:
    ControlScene();
    ~ControlScene();
    ControlScene(const ControlScene &) = delete;
    ControlScene & operator=(const ControlScene &) = delete;

    // A PNG of one opaque colour at "NAME.png" of the data folder.
    void WriteImage(const std::string & name, int width, int height, const Color & colour) const;
    // A grey PNG whose pixels are 0 where inside answers true and 255 elsewhere.
    template <class Inside>
    void WriteMask(const std::string & name, int width, int height, Inside inside) const
    {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels.push_back(inside(x, y) ? 0 : 255);
            }
        }
        WriteGrey(name, width, height, pixels);
    }
    void WriteGrey(const std::string & name, int width, int height, const std::vector<std::uint8_t> & pixels) const;

    // The node of the element at path (slash-separated) of an XML text; held by the scene.
    SettingsNode & Node(const std::string & xml, const std::string & path);

    // One frame: the objects calculate dt and draw in order, each drawing over the last.
    void Frame(std::initializer_list<TObject *> objects, float dt = 0.0f) const;

    MouseInput & Mouse() const { return setup.window->GetMouseInput(); }
    // Moves the mouse there, entering the window first when it is outside.
    void MoveTo(int x, int y) const;
    void Press(e_MouseButton button) const { Mouse().FireMouseButtonDown(button); }
    void Release(e_MouseButton button) const { Mouse().FireMouseButtonUp(button); }

    GameDataFolder data;
    ScreenSetup setup;
    RefCounterPtr<Screen> screen;

private:
    std::vector<RefCounterPtr<SettingsNode>> m_Nodes;
};

} // namespace zyn::test
