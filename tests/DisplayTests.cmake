# Integration tests run in parallel. A test that uses an X server gets one of its own: a
# test's windows, focus, pointer moves and key presses would reach the other tests' windows
# on a shared one. Such tests carry the label "display" and VELMO_OWN_DISPLAY, on which the
# program's launcher (own_display.sh) starts a private Xvfb for the test's run.
#
# A test source uses the display when it names a way to it: $DISPLAY, Xlib, xdotool, a real
# window (for support fixtures that offer one: their option "realWindow"), or a support file
# that reaches the display itself. The rule errs on the safe side for tests
# written later: a file that names any of these gets a server, and only a file that names
# none runs without $DISPLAY, SDL drawing off screen: a test the rule missed, or a program
# it starts, cannot reach an X server and fails instead of taking another test's input.

# What a test without a display of its own gets, however ctest was started: with a display
# but no session bus, libraries that SDL loads start a bus through the X server and keep
# memory that the leak checker rightly counts, and a window there would take another run's
# input.
set(VELMO_NO_DISPLAY "DISPLAY=unset:;WAYLAND_DISPLAY=unset:")
# The display that the registration gives the tests without a display of their own, as a ctest
# started on a machine with a display would, before VELMO_NO_DISPLAY takes it away again (the
# modifications apply in order): TestEnvironmentTest sees it whenever VELMO_NO_DISPLAY no longer
# does, however ctest itself was started (scripts/test.sh unsets the machine's). No server
# answers to it.
set(VELMO_PLANTED_DISPLAY
  "DISPLAY=set::planted-by-the-registration;WAYLAND_DISPLAY=set:planted-by-the-registration")

set(VELMO_DISPLAY_WORDS
  "DISPLAY|XOpenDisplay|X11/|xdotool|ExclusiveDisplay|X11WindowTest|SDL_CreateWindow|SDL_VIDEODRIVER=x11")

# True in OUT when the text matches the words or includes one of the support files given.
function(velmo_names_display text words support_files out)
  set(result FALSE)
  if(text MATCHES "${words}")
    set(result TRUE)
  endif()
  foreach(name IN LISTS support_files)
    string(FIND "${text}" "\"support/${name}.h\"" at)
    if(NOT at EQUAL -1)
      set(result TRUE)
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The support files (by name without extension) that reach the display, directly or through
# another support file. A fixture that opens a real window only when asked (its option
# "realWindow") is not one of them: a test that asks for one looks for $DISPLAY first, or
# names the option.
function(velmo_display_support out)
  file(GLOB headers ${CMAKE_CURRENT_SOURCE_DIR}/support/*.h)
  set(found "")
  set(grew TRUE)
  while(grew)
    set(grew FALSE)
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME_WE)
      list(FIND found ${name} known)
      if(NOT known EQUAL -1)
        continue()
      endif()
      file(READ ${header} text)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/support/${name}.cpp)
        file(READ ${CMAKE_CURRENT_SOURCE_DIR}/support/${name}.cpp source)
        string(APPEND text "${source}")
      endif()
      velmo_names_display("${text}" "${VELMO_DISPLAY_WORDS}" "${found}" uses)
      if(uses AND NOT text MATCHES "realWindow")
        list(APPEND found ${name})
        set(grew TRUE)
      endif()
    endforeach()
  endwhile()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Gives the tests of TARGET's display sources an X server of their own: those of the list that
# test discovery makes for TARGET, and of the further discovered lists named after it. The
# tests are discovered when the program is built, so their properties are set by a script
# that ctest reads after the discovered lists (a test added with add_test comes later and is
# not seen).
function(velmo_own_display_tests target sources)
  velmo_display_support(support)
  set(suites "")
  foreach(source IN LISTS sources)
    file(READ ${source} text)
    velmo_names_display("${text}" "${VELMO_DISPLAY_WORDS}|realWindow" "${support}" uses)
    if(NOT uses)
      continue()
    endif()
    string(REGEX MATCHALL "(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \n]*[A-Za-z0-9_]+" found "${text}")
    foreach(match IN LISTS found)
      string(REGEX REPLACE ".*\\([ \n]*" "" suite "${match}")
      list(APPEND suites ${suite})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_display.cmake)
  file(WRITE ${script} "set(display_suites \"${suites}\")
foreach(test IN LISTS ${target}_TESTS ${ARGN})
  # Suite.Name, Prefix/Suite.Name/Parameter or Suite/Type.Name: the suite is one of the parts
  # before the first dot.
  string(REGEX MATCH \"^[^.]*\" head \"\${test}\")
  string(REPLACE \"/\" \";\" parts \"\${head}\")
  set(display FALSE)
  foreach(part IN LISTS parts)
    list(FIND display_suites \"\${part}\" at)
    if(NOT at EQUAL -1)
      set_tests_properties(\"\${test}\" PROPERTIES LABELS \"integration;display\"
        ENVIRONMENT_MODIFICATION \"VELMO_OWN_DISPLAY=set:1;SDL_VIDEODRIVER=unset:\")
      set(display TRUE)
      break()
    endif()
  endforeach()
  if(NOT display)
    set_tests_properties(\"\${test}\" PROPERTIES
      ENVIRONMENT_MODIFICATION \"${VELMO_NO_DISPLAY};SDL_VIDEODRIVER=set:offscreen\")
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# Keeps the machine's display from every test of the discovered lists given (by their
# TEST_LIST names), written as a script that ctest reads after those lists, as above; the tests
# run with VELMO_PLANTED_DISPLAY before it is taken away. NAME names the script.
function(velmo_no_display_tests name)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_no_display.cmake)
  file(WRITE ${script} "foreach(test IN LISTS ${ARGN})
  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT_MODIFICATION
    \"${VELMO_PLANTED_DISPLAY};${VELMO_NO_DISPLAY}\")
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
