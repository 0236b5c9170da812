/*
 * Adds the text input popup to a standard screen data folder: writes a fixed project.xml that
 * describes the popup and turns cheats off, then edits the text framework to carry the cheat
 * caption.
 */
#include "support/TextInputPopupData.h"

namespace zyn::test {
namespace {

const char c_Project[] = R"(<?xml version="1.0" encoding="utf-8"?>
<project>
  <Popups>
    <TextInputPopup>
      <Width>400</Width><Height>200</Height>
      <Position>center</Position><Center>center</Center>
      <TObjects>
        <TText><Caption><Source>gfx/fonts/Fixed</Source><Position>abs 10, abs 10</Position><Width>380</Width><Height>20</Height></Caption></TText>
        <TEdit><Edit><Source>gfx/fonts/Fixed</Source><Position>abs 10, abs 60</Position><Width>380</Width><Height>20</Height></Edit></TEdit>
        <TButton>
          <OK><Source>gfx/buttons/ok</Source><Position>abs 100, abs 150</Position></OK>
          <Cancel><Source>gfx/buttons/cancel</Source><Position>abs 220, abs 150</Position></Cancel>
        </TButton>
      </TObjects>
    </TextInputPopup>
  </Popups>
  <Cheats><Enabled>false</Enabled></Cheats>
</project>
)";

} // namespace

void WriteTextInputPopup(const StandardScreenData & data)
{
    data.data.Write("xml/project.xml", c_Project);
    // The replacement keeps <Common> and puts the caption straight after it, so it needs
    // text_framework.xml to hold that tag; without it the caption is not added. Edit also clears
    // the loader's cache.
    data.Edit("xml/text_framework.xml", "<Common>", "<Common><CheatInputCaption><EN>Cheat word</EN></CheatInputCaption>");
}

} // namespace zyn::test
