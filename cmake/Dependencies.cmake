# Every outside library comes from Debian's packages (scripts/setup.sh installs them).
# Each is wrapped in an imported target named velmo::<name>; a module links the ones it uses.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(velmo_pkg name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  add_library(velmo::${name} ALIAS PkgConfig::${name})
endfunction()

velmo_pkg(sdl2 sdl2)
