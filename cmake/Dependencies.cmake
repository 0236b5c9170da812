# Every outside library comes from Debian's packages (scripts/setup.sh installs them).
# Each is wrapped in an imported target named velmo::<name>.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(velmo_pkg name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  add_library(velmo::${name} ALIAS PkgConfig::${name})
endfunction()

velmo_pkg(sdl2 sdl2)
velmo_pkg(lua lua5.1)
velmo_pkg(zlib zlib)
velmo_pkg(tinyxml tinyxml)
velmo_pkg(jpeg libjpeg)
velmo_pkg(pgf libpgf)
velmo_pkg(ogg ogg)
velmo_pkg(vorbis vorbis)
velmo_pkg(vorbisfile vorbisfile)
# Tests encode their own Ogg Vorbis sounds.
velmo_pkg(vorbisenc vorbisenc)
velmo_pkg(theora theoradec)
velmo_pkg(curl libcurl)
velmo_pkg(glew glew)
velmo_pkg(squish libsquish)
velmo_pkg(openal openal)
velmo_pkg(gl gl)
velmo_pkg(egl egl)
# Xlib: alien windows of host programs and the single-instance hand-over.
velmo_pkg(x11 x11)

# stb_image is header-only in Debian.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(velmo_stb INTERFACE)
target_include_directories(velmo_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
add_library(velmo::stb ALIAS velmo_stb)

# Everything the engine's sources call. Linked privately into both engine libraries;
# the static library passes them on to the programs that link it.
add_library(velmo_engine_deps INTERFACE)
target_link_libraries(velmo_engine_deps INTERFACE
  velmo::sdl2 velmo::lua velmo::zlib velmo::tinyxml velmo::jpeg velmo::pgf
  velmo::ogg velmo::vorbis velmo::vorbisfile velmo::theora velmo::curl velmo::glew velmo::squish
  velmo::openal velmo::gl velmo::egl velmo::x11 velmo::stb ${CMAKE_DL_LIBS})
