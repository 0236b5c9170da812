/* Starts .text, where LuaCodeOrder.txt places Lua's core first, 0x900 bytes into a page, where
   Debian's lua5.1 interpreter has Lua's core; cmake/Dependencies.cmake says why. Lua's code
   stays in .text, where debuggers and profilers look for functions. */
SECTIONS {
  .lua_offset : ALIGN(4096) { . += 0x900; }
} INSERT BEFORE .text;
