/*
 * Builds a message's header, text, buttons, default button, sound and image from a settings node
 * or from a path. Texts come from text resources: first through a child's "TextId", else through
 * the node's own path followed by "Header" or "Message". A path without a settings node still gets
 * its texts by that path, and everything else comes from an empty node. UpdateLocalizedResources
 * reloads only the texts and, when it is localised, the image.
 */
#include "engine/screens/MessageDefinition.h"

#include "engine/graphics/sprites/GraphicCache.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/StringUtils.h"
#include "engine/screens/Screen.h"

namespace zyn {

namespace {

// A text named by a slash path: the first element names the text resource, the rest is the
// key in it.
std::string TextAt(const XmlPath & path, bool & found)
{
    // Example: the path "Texts/Quit/Title" asks the resource "Texts" for the key "Quit/Title".
    return GetResourceText(path.RootElement(), path.SubPath(1).String(), &found);
}

// The text of a description's own path followed by the key ("Header" or "Message").
std::string TextByPath(const XmlPath & path, const std::string & key, bool & found)
{
    // Example: a node at "Messages/Quit" with the key "Header" looks up "Messages/Quit/Header".
    return TextAt(XmlPath(path.String() + "/" + key), found);
}

// The text named by the child's "TextId", else the one found by the node's own path.
std::string TextOfNode(const SettingsNode & node, const std::string & child, bool & found)
{
    RefCounterPtr<SettingsNode> element;
    if (node.GetChild(child, false, element)) {
        const std::string id = element->GetString("TextId", std::string());
        // An empty TextId, or one whose text is not found, falls back to the path lookup below.
        if (!id.empty()) {
            const std::string text = TextAt(XmlPath(id), found);
            if (found) {
                return text;
            }
        }
    }
    return TextByPath(node.GetPath(), child, found);
}

} // namespace

MessageDefinition::MessageDefinition(const std::string & header, const std::string & message,
                                     const std::vector<e_MessageButton> & buttons, e_MessageButton defaultButton,
                                     Sprite * image, const std::string & sound)
    : header(header), message(message), buttons(buttons), defaultButton(defaultButton), image(image), sound(sound)
{
}

MessageDefinition::MessageDefinition(const SettingsNode & node, Screen * screen)
{
    Load(node, screen);
}

MessageDefinition::MessageDefinition(const XmlPath & path, const std::vector<e_MessageButton> & buttons,
                                     Screen * screen)
{
    Load(path, screen);
    // An empty list keeps the buttons read from the settings, which hold at least Ok.
    if (!buttons.empty()) {
        this->buttons = buttons;
    }
}

bool MessageDefinition::Load(const SettingsNode & node, Screen * screen)
{
    const bool found = LoadTextResources(node);
    LoadRest(node, screen);
    return found;
}

bool MessageDefinition::Load(const XmlPath & path, Screen * screen)
{
    RefCounterPtr<SettingsNode> node;
    if (ResourceLoader::Instance().Settings().GetSettingsNodeEx(path, node)) {
        return Load(*node, screen);
    }
    // No node at the path: the texts are still looked up under the path itself.
    const bool found = LoadTextResources(path);
    // The empty node gives only an Ok button, Cancel as the default, no sound and no image change.
    LoadRest(SettingsNode(), screen);
    return found;
}

void MessageDefinition::UpdateLocalizedResources(const SettingsNode & node, Screen * screen)
{
    // The texts are always reloaded, but the buttons, default button and sound are not.
    LoadTextResources(node);
    // A message without an image has nothing to localise; an empty locator is not valid.
    const std::string source = node.GetString("SourceImage", std::string());
    if (screen && !source.empty() && ResourceLocator(source).IsLocalized()) {
        GetMessageImage(node, *screen, image);
    }
}

bool MessageDefinition::LoadTextResources(const SettingsNode & node)
{
    bool found = false;
    // Both lookups share one found flag, and Load returns it as they leave it.
    header = TextOfNode(node, "Header", found);
    message = TextOfNode(node, "Message", found);
    return found;
}

bool MessageDefinition::LoadTextResources(const XmlPath & path)
{
    bool found = false;
    header = TextByPath(path, "Header", found);
    message = TextByPath(path, "Message", found);
    return found;
}

void MessageDefinition::LoadRest(const SettingsNode & node, Screen * screen)
{
    GetMessageButtons(node, buttons, defaultButton);
    sound = GetMessageSound(node);
    if (screen) {
        GetMessageImage(node, *screen, image);
    }
}

void MessageDefinition::GetMessageButtons(const SettingsNode & node, std::vector<e_MessageButton> & buttons,
                                          e_MessageButton & defaultButton)
{
    // Unknown names are dropped. Example: "yes,maybe,no" gives [Yes, No], and a list with no known
    // name gives [Ok].
    buttons.clear();
    std::vector<std::string> names;
    SplitString(node.GetString("Buttons", std::string()), names, ',');
    for (const std::string & name : names) {
        e_MessageButton button = e_MessageButton::Ok;
        if (MessageButtonFromString(name, button)) {
            buttons.push_back(button);
        }
    }
    if (buttons.empty()) {
        buttons.push_back(e_MessageButton::Ok);
    }
    // Cancel stays the default when "DefaultButton" is missing or unknown, even if Cancel is not
    // among the buttons.
    defaultButton = e_MessageButton::Cancel;
    MessageButtonFromString(node.GetString("DefaultButton", std::string()), defaultButton);
}

std::string MessageDefinition::GetMessageSound(const SettingsNode & node)
{
    return node.GetString("Sound", std::string());
}

void MessageDefinition::GetMessageImage(const SettingsNode & node, Screen & screen, RefCounterPtr<Sprite> & image)
{
    const std::string source = node.GetString("SourceImage", std::string());
    // Without "SourceImage", the image keeps its previous value.
    if (source.empty()) {
        return;
    }
    RefCounterPtr<Texture> texture;
    screen.GetGraphicFactory().CreateTexture(0, ResourceLocator(source), 1u, texture);
    // If no texture could be made, the previous image stays.
    if (!texture) {
        return;
    }
    // The new sprite replaces any previous image.
    image = new Sprite(screen.GetRenderer(), *texture);
}

} // namespace zyn
