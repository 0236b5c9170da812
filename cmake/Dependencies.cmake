# Every outside library comes from Debian's packages (scripts/setup.sh installs them).
# Each is wrapped in an imported target named velmo::<name>.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# The installed package names the same libraries: pkg-config modules for velmocore.pc,
# and the libraries found here for the static library's CMake target.
set(VELMO_PKG_MODULES "")
set(VELMO_PKG_LIBRARIES "")
function(velmo_pkg name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  add_library(velmo::${name} ALIAS PkgConfig::${name})
  set(VELMO_PKG_MODULES ${VELMO_PKG_MODULES} ${module} PARENT_SCOPE)
  set(VELMO_PKG_LIBRARIES ${VELMO_PKG_LIBRARIES} ${${name}_LINK_LIBRARIES} PARENT_SCOPE)
endfunction()

velmo_pkg(sdl2 sdl2)
velmo_pkg(lua lua5.1)
velmo_pkg(zlib zlib)
velmo_pkg(tinyxml tinyxml)
velmo_pkg(jpeg libjpeg)
velmo_pkg(png libpng)
velmo_pkg(pgf libpgf)
velmo_pkg(ogg ogg)
velmo_pkg(vorbis vorbis)
velmo_pkg(vorbisfile vorbisfile)
# Tests encode their own Ogg Vorbis sounds.
velmo_pkg(vorbisenc vorbisenc)
velmo_pkg(theora theoradec)
# libcurl is loaded by the engine when its first HTTP request is made, not linked: the
# engine takes only its headers, and the installed package does not name it.
pkg_check_modules(curl REQUIRED IMPORTED_TARGET GLOBAL libcurl)
add_library(velmo::curl ALIAS PkgConfig::curl)
add_library(velmo_curl_headers INTERFACE)
target_include_directories(velmo_curl_headers INTERFACE ${curl_INCLUDE_DIRS})
velmo_pkg(glew glew)
velmo_pkg(squish libsquish)
velmo_pkg(openal openal)
velmo_pkg(gl gl)
velmo_pkg(egl egl)
# Xlib: alien windows of host programs and the single-instance hand-over.
velmo_pkg(x11 x11)

# The programs built here link Lua's core from Debian's static archive, as Lua's own
# interpreter has it: inside a shared library every call between its functions passes
# through the procedure linkage table, which made scripts that call the string and table
# libraries a fifth slower than in the interpreter. The shared engine library keeps the
# shared Lua library.
find_library(VELMO_LUA_ARCHIVE liblua5.1.a REQUIRED)
add_library(velmo::lua_archive STATIC IMPORTED GLOBAL)
set_target_properties(velmo::lua_archive PROPERTIES
  IMPORTED_LOCATION ${VELMO_LUA_ARCHIVE}
  INTERFACE_INCLUDE_DIRECTORIES "${lua_INCLUDE_DIRS}"
  INTERFACE_LINK_LIBRARIES "m;${CMAKE_DL_LIBS}")
# Lua's interpreter loop runs up to a fifth faster or slower by where its code and that of the
# functions it calls lie, at the same instructions. The programs built here lay Lua's core out
# as Debian's lua5.1 interpreter has it: its objects in one run at the start of .text, in the
# interpreter's order (a function of each, in LuaCodeOrder.txt), from the same place in a page
# (LuaCodeLayout.ld).
# Scripts so run at the interpreter's speed, and that speed does not move when the engine's own
# code grows or shrinks. Only lld takes an order of sections; with the default linker Lua's
# code lies where that linker puts it.
set(VELMO_LUA_LAYOUT_OPTIONS "")
set(VELMO_LUA_LAYOUT_FILES "")
if(VELMO_HAVE_LLD)
  set(VELMO_LUA_LAYOUT_FILES ${PROJECT_SOURCE_DIR}/cmake/LuaCodeOrder.txt ${PROJECT_SOURCE_DIR}/cmake/LuaCodeLayout.ld)
  set(VELMO_LUA_LAYOUT_OPTIONS
    "LINKER:--symbol-ordering-file=${PROJECT_SOURCE_DIR}/cmake/LuaCodeOrder.txt"
    # Every program takes all of Lua's libraries, as the interpreter has them, whichever it
    # opens: one left out would move the code of those after it.
    "LINKER:--undefined=luaL_openlibs"
    "LINKER:-T,${PROJECT_SOURCE_DIR}/cmake/LuaCodeLayout.ld")
endif()
add_library(velmo_lua_headers INTERFACE)
target_include_directories(velmo_lua_headers INTERFACE ${lua_INCLUDE_DIRS})

# Everything the engine's sources call but Lua, whose library each engine library chooses.
# Linked privately into both engine libraries; the static library passes them on to the
# programs that link it.
add_library(velmo_engine_deps INTERFACE)
target_link_libraries(velmo_engine_deps INTERFACE
  velmo::sdl2 velmo_lua_headers velmo::zlib velmo::tinyxml velmo::jpeg velmo::png velmo::pgf
  velmo::ogg velmo::vorbis velmo::vorbisfile velmo::theora velmo_curl_headers velmo::glew velmo::squish
  velmo::openal velmo::gl velmo::egl velmo::x11 ${CMAKE_DL_LIBS})
