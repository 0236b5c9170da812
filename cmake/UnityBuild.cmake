# The engine, the game, the test programs and the benchmarks compile their sources in groups,
# each group as one translation unit: the headers that the sources share (the engine's, the
# C++ library's, Google Test's and Google Mock's) are read and their templates compiled once
# per group rather than once per source, which takes about a quarter off the processor time of
# a whole build, most of all on a small machine without a compiler cache. A group holds up to
# eight sources of one folder, so that a source added to a folder changes the groups of that
# folder only. A source that cannot share a unit with the others of its folder (it defines a
# name that another defines too) sets the source property SKIP_UNITY_BUILD_INCLUSION; one that
# sets compile options or definitions of its own is compiled alone anyway.
option(VELMO_UNITY_BUILD "Compile the sources of a folder in groups" ON)
set(VELMO_UNITY_GROUP_SIZE 8)

# velmo_unity_build(TARGET): groups the sources that TARGET holds so far.
function(velmo_unity_build target)
  if(NOT VELMO_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|c)$")
  list(SORT sources)
  set(counts "")
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    get_filename_component(folder ${path} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR group "${count_${key}} / ${VELMO_UNITY_GROUP_SIZE}")
    math(EXPR count_${key} "${count_${key}} + 1")
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${name}_${group}" name)
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${name})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC warns of a class that holds a member of an unnamed namespace's type unless the class
  # is defined in the main file, as a class of a header is seen by other sources too. In a
  # group no source is the main file, so every class of a source would be warned of.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
