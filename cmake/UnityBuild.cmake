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

# CMake's own groups include their sources by absolute paths, which differ from clone to
# clone, so that ccache could serve no group to a clone in another folder. The groups are
# written here instead, each source named by its path from the group's file, which is the
# same in every clone whose build folder lies at the same place in it.

# velmo_unity_build(TARGET): groups the sources that TARGET holds. The groups are written once
# the target's folder is read, so that the options and definitions that a source gets later in
# its folder's list keep it out of them.
function(velmo_unity_build target)
  if(NOT VELMO_UNITY_BUILD)
    return()
  endif()
  # A deferred call reads its arguments when it runs: the target's name and its sources of now
  # go in as text.
  get_target_property(sources ${target} SOURCES)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL velmo_write_unity_groups [[${target}]] [[${sources}]])")
  # GCC warns of a class that holds a member of an unnamed namespace's type unless the class
  # is defined in the main file, as a class of a header is seen by other sources too. In a
  # group no source is the main file, so every class of a source would be warned of.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# True in OUT when the source of TARGET may share a unit with others: false when it asks to be
# compiled alone, or has options, definitions or include folders of its own.
function(velmo_unity_groupable target source out)
  set(${out} TRUE PARENT_SCOPE)
  foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
    get_source_file_property(value ${source} TARGET_DIRECTORY ${target} ${property})
    if(value)
      set(${out} FALSE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

function(velmo_write_unity_groups target sources)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(unity_dir ${binary_dir}/unity/${target})
  list(FILTER sources INCLUDE REGEX "\\.(cpp|c)$")
  list(SORT sources)
  set(groups "")
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    get_filename_component(folder ${path} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR group "${count_${key}} / ${VELMO_UNITY_GROUP_SIZE}")
    math(EXPR count_${key} "${count_${key}} + 1")
    velmo_unity_groupable(${target} ${path} groupable)
    if(NOT groupable)
      continue()
    endif()
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${name}_${group}" name)
    if(path MATCHES "\\.c$")
      string(APPEND name "_c.c")
    else()
      string(APPEND name "_cxx.cxx")
    endif()
    file(RELATIVE_PATH include ${unity_dir} ${path})
    string(APPEND text_${name} "#include \"${include}\"\n")
    list(APPEND groups ${name})
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  list(REMOVE_DUPLICATES groups)
  foreach(name IN LISTS groups)
    # Written only when it changes, so that a new configure compiles no group again.
    file(CONFIGURE OUTPUT ${unity_dir}/unity_${name} CONTENT "${text_${name}}" @ONLY)
    target_sources(${target} PRIVATE ${unity_dir}/unity_${name})
  endforeach()
endfunction()
