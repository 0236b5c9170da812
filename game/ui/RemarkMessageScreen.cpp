/*
 * Builds the speech bubbles of remarks. Create copies the template's screen settings into a new
 * bubble through the private constructor, then sets the bubble's font, its button-less message and
 * its face picture, in that order. The appear sound is read once from the template's description
 * and copied into each bubble. A bubble marked hidden stays open but draws nothing.
 */
#include "game/ui/RemarkMessageScreen.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

namespace TarnelCore {
namespace {

// The bubble answers nothing: the remark closes it, never a button or a key.
const zyn::e_MessageButton c_NoDefaultButton = static_cast<zyn::e_MessageButton>(0);

// A font failure is only logged, so the remark is still shown in the description's font.
void LogFontLeftOut(const std::string & font, const zyn::Exception & error)
{
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Error,
                              "Remark font \"" + font + "\" is left out: " + error.GetErrorMessage());
}

} // namespace

// The appear sound comes from the template's description and is empty when the description names
// none.
RemarkMessageScreen::RemarkMessageScreen(zyn::GameContext & context, zyn::ProgressInfo progress,
                                         const zyn::XmlPath & path)
    : zyn::MessageScreen(context, progress, path),
      m_AppearSound(GetObjectNode().GetString("CadiAppearEvent", std::string()))
{
}

// Makes a bubble from the template's cloned settings, without a progress report, and takes over
// the template's appear sound.
RemarkMessageScreen::RemarkMessageScreen(const RemarkMessageScreen & prototype, const zyn::TScreenSettings & settings)
    : zyn::MessageScreen(nullptr, prototype.GetContext(), zyn::ProgressInfo::NoProgress(), settings),
      m_AppearSound(prototype.m_AppearSound)
{
}

RemarkMessageScreen::~RemarkMessageScreen() = default;

zyn::RefCounterPtr<RemarkMessageScreen> RemarkMessageScreen::Create(const std::string & face, const std::string & font,
                                                                    const RemarkMessageScreen & prototype,
                                                                    const std::string & text,
                                                                    const std::string & sound)
{
    const zyn::RefCounterPtr<RemarkMessageScreen> bubble(
        new RemarkMessageScreen(prototype, prototype.CloneScreenSettings()));
    // The font first: the message is laid out at its measure.
    if (!font.empty()) {
        bubble->SetFont(font);
    }
    // The message has no title and no buttons. A given sound wins over the template's, so an empty
    // sound falls back to the appear sound.
    const zyn::MessageDefinition message(std::string(), text, {}, c_NoDefaultButton, nullptr,
                                         sound.empty() ? prototype.m_AppearSound : sound);
    bubble->SetMessage(message, c_OutsideClicks);
    if (!face.empty()) {
        bubble->AddFace(face);
    }
    return bubble;
}

void RemarkMessageScreen::SetFont(const std::string & font)
{
    zyn::RefCounterPtr<zyn::TText> message;
    // A description without a "Message" text leaves the font as it is.
    if (!GetObjects().FindTypedObject("Message", message)) {
        return;
    }
    // Loading may throw for a font that cannot be had; the text then keeps its current font.
    try {
        zyn::RefCounterPtr<zyn::BitmapFont> loaded;
        GetFontManager().GetFont(font, loaded);
        message->GetText().SetFont(*loaded);
    } catch (const zyn::Exception & error) {
        LogFontLeftOut(font, error);
    }
}

void RemarkMessageScreen::AddFace(const std::string & face)
{
    zyn::RefCounterPtr<zyn::SettingsNode> placeholder;
    // Without a face placeholder in the description no face is shown; the image is built from the
    // placeholder node's settings.
    if (!GetObjectNode().GetChild("Placeholder/Face", false, placeholder)) {
        return;
    }
    const zyn::RefCounterPtr<zyn::TObjectBase> image(new zyn::TImage(*this, *placeholder, face, std::string()));
    zyn::AddObjects({image}, GetObjects());
}

void RemarkMessageScreen::RenderScene()
{
    // A hidden bubble stays open as a popup but skips drawing.
    if (!m_Hidden) {
        zyn::MessageScreen::RenderScene();
    }
}

} // namespace TarnelCore
