# Project-wide compile settings, applied through one interface target so that the
# engine, tools, tests and benchmarks are built alike.
add_library(velmo_build_settings INTERFACE)
target_compile_options(velmo_build_settings INTERFACE -Wall -Wextra)
if(VELMO_WERROR)
  target_compile_options(velmo_build_settings INTERFACE -Werror)
endif()
if(VELMO_SANITIZE)
  # The sanitizers' reports need the lines of the stack, not its variables: line tables alone
  # keep the build shorter.
  target_compile_options(velmo_build_settings INTERFACE -g1
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(velmo_build_settings INTERFACE -fsanitize=address,undefined)
endif()
if(VELMO_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Coverage for libFuzzer in every engine source, not only in the fuzz targets.
  target_compile_options(velmo_build_settings INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(velmo_build_settings INTERFACE -fsanitize=address,undefined)
endif()
