#include "support/GameUIData.h"

#include "support/GameDataFolder.h"
#include "support/TestPictures.h"

namespace zyn::test {
namespace {

std::string Element(const std::string & name, const std::string & body)
{
    return "<" + name + ">" + body + "</" + name + ">";
}

std::string WordList(bool withFirstStrike)
{
    std::string texts = Element("TText", "<Source>gfx/fonts/Fixed</Source><Width>300</Width><Height>20</Height>");
    std::string strikes = Element("TImage", "<Source>gfx/strike</Source>");
    for (int n = 1; n <= 10; ++n) {
        const std::string position = Element("Position", "abs 0, abs " + std::to_string(20 * (n - 1)));
        texts += Element("ItemText" + std::to_string(n), position);
        if (n > 1 || withFirstStrike) {
            strikes += Element("ItemStrike" + std::to_string(n), position);
        }
    }
    return Element("WordList", "<Width>400</Width><Height>200</Height>"
                               "<Properties><StrikeAnimationTime>0.5</StrikeAnimationTime><FadeTime>0.5</FadeTime>"
                               "<StrikeFadeLevel>0.3</StrikeFadeLevel></Properties>" +
                                   Element("TText", texts) + Element("TImage", strikes) +
                                   "<TSound><SoundHODone><Event>ho_done</Event></SoundHODone></TSound>");
}

std::string PictureList()
{
    return Element("PictureList",
                   "<Width>400</Width><Height>80</Height>"
                   "<Properties><ThumbnailSize>64, 64</ThumbnailSize><ThumbnailMinIndent>20</ThumbnailMinIndent>"
                   "<FadeTime>0.5</FadeTime><SlideSpeed>50</SlideSpeed></Properties>"
                   "<SampleImage><Position>abs 0, abs 8</Position></SampleImage>"
                   "<SampleCounterText><Source>gfx/fonts/Fixed</Source><Width>40</Width><Height>20</Height>"
                   "</SampleCounterText>");
}

} // namespace

std::string GameUIScreenXml(bool withFirstStrike, const std::string & moreObjects, const std::string & more)
{
    std::string images = Element("TImage", "<Source>gfx/strike</Source>");
    for (const char * bar : {"TimeProgressBarFull", "TimeProgressBarSlow", "TimeProgressBarFreeze"}) {
        images += Element(bar, "");
    }
    for (int tool = 3; tool <= 8; ++tool) {
        images += Element("tool_" + std::to_string(tool), "<Enabled>0</Enabled>");
    }
    return Element("GameUI", Element("TObjects", Element("TImage", images) + moreObjects) +
                                 Element("HOModi", Element("TPanel", WordList(withFirstStrike) + PictureList())) +
                                 more);
}

void WriteGameUIData(const GameDataFolder & data)
{
    WriteFixedFont(data, "gfx/fonts/Fixed", PrintableAscii());
    data.Write("gfx/strike.bmp", BmpBytes(*MakeFilled(100, 4, Color(255, 255, 255, 255))));
}

} // namespace zyn::test
