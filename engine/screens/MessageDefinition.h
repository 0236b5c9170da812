#pragma once

#include "engine/graphics/sprites/Sprite.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlPath.h"
#include "engine/screens/MessageButtons.h"

#include <string>
#include <vector>

namespace zyn {

class Screen;
class SettingsNode;

// What a message box shows: header, text, the buttons in their order, the default button,
// an optional image and an optional sound event. Built in code or read from a description
// ("Header"/"TextId", "Message"/"TextId", "Buttons", "DefaultButton", "Sound",
// "SourceImage"); texts without an id are found by the description's own path.
class MessageDefinition {
public:
    MessageDefinition() = default;
    // A reference is taken on the image, which may be null.
    MessageDefinition(const std::string & header, const std::string & message,
                      const std::vector<e_MessageButton> & buttons, e_MessageButton defaultButton, Sprite * image,
                      const std::string & sound);
    // The image is made only when a screen is given.
    MessageDefinition(const SettingsNode & node, Screen * screen);
    // Buttons that are not empty replace the loaded ones; the default button stays.
    MessageDefinition(const XmlPath & path, const std::vector<e_MessageButton> & buttons, Screen * screen);

    // Whether the message text was found; a missing text reads as the missing-key marker.
    bool Load(const SettingsNode & node, Screen * screen);
    // Without a description at the path, the texts come from the path alone.
    bool Load(const XmlPath & path, Screen * screen);
    // The texts again, and a localized image ("{lng}") made again.
    void UpdateLocalizedResources(const SettingsNode & node, Screen * screen);

    std::string header;
    std::string message;
    std::vector<e_MessageButton> buttons;
    e_MessageButton defaultButton = e_MessageButton::Cancel;
    RefCounterPtr<Sprite> image;
    std::string sound;

private:
    bool LoadTextResources(const SettingsNode & node);
    bool LoadTextResources(const XmlPath & path);
    void LoadRest(const SettingsNode & node, Screen * screen);
    static void GetMessageButtons(const SettingsNode & node, std::vector<e_MessageButton> & buttons,
                                  e_MessageButton & defaultButton);
    static std::string GetMessageSound(const SettingsNode & node);
    static void GetMessageImage(const SettingsNode & node, Screen & screen, RefCounterPtr<Sprite> & image);
};

} // namespace zyn
