/* Lua's core in a section of its own that starts 0x900 bytes into a page, where Debian's
   lua5.1 interpreter has it; cmake/Dependencies.cmake says why. */
SECTIONS {
  .text.lua : ALIGN(4096) { . += 0x900; *liblua5.1.a:*(.text .text.*) }
} INSERT BEFORE .text;
