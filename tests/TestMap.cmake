# Holds the map at the top of tests/CMakeLists.txt to the tree, so that it
# keeps leading a reader from a name to its tests:
#   - every file it names (a path ending in .cpp, .h or .sh) exists;
#   - every test file (tests/**/*.cpp, tests/scripts/*.sh) is named in it;
#   - every component type a scene can name is named in it.
#
#   cmake -DSOURCE_DIR=<repository> -P tests/TestMap.cmake
cmake_minimum_required(VERSION 3.22)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<repository> -P TestMap.cmake")
endif()
set(tests_dir "${SOURCE_DIR}/tests")

# The map: the comment lines the file starts with.
file(STRINGS "${tests_dir}/CMakeLists.txt" lines ENCODING UTF-8)
set(map "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^#")
    break()
  endif()
  string(APPEND map " ${line} ")
endforeach()
if(map STREQUAL "")
  message(FATAL_ERROR "tests/CMakeLists.txt does not start with its map")
endif()
# Words are separated by spaces; commas, brackets and colons only punctuate.
string(REGEX REPLACE "[,():]" " " words "${map}")
string(REGEX REPLACE "[ \t]+" " " words "${words}")

set(problems 0)
macro(problem text)
  message(NOTICE "${text}")
  math(EXPR problems "${problems} + 1")
endmacro()

string(REGEX MATCHALL "[A-Za-z0-9_./-]+/[A-Za-z0-9_.-]+\\.(cpp|h|sh)" named "${map}")
list(REMOVE_DUPLICATES named)
foreach(path IN LISTS named)
  if(NOT EXISTS "${tests_dir}/${path}")
    problem("the map names tests/${path}, which does not exist")
  endif()
endforeach()

file(GLOB_RECURSE test_files RELATIVE "${tests_dir}" "${tests_dir}/*.cpp")
file(GLOB scripts RELATIVE "${tests_dir}" "${tests_dir}/scripts/*.sh")
foreach(path IN LISTS test_files scripts)
  if(NOT path IN_LIST named)
    problem("tests/${path} has no line in the map")
  endif()
endforeach()

# Component types, by the name scene files use: the game's registrations and
# the engine's own table.
file(GLOB_RECURSE sources "${SOURCE_DIR}/engine/*.cpp" "${SOURCE_DIR}/game/*.cpp")
set(types "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" registrations ENCODING UTF-8
       REGEX "^ENG_COMPONENT\\(|registerComponent<[^>]+>\\(\"")
  foreach(registration IN LISTS registrations)
    # Two tests, not one with OR: if() evaluates both sides, and the second
    # would clear the first one's match.
    if(registration MATCHES "ENG_COMPONENT\\([^,]+, *\"([^\"]+)\"\\)")
      list(APPEND types "${CMAKE_MATCH_1}")
    elseif(registration MATCHES "registerComponent<[^>]+>\\(\"([^\"]+)\"")
      list(APPEND types "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()
if(NOT types)
  problem("no component registrations found under ${SOURCE_DIR}/engine and game")
endif()
foreach(type IN LISTS types)
  string(FIND "${words}" " ${type} " at)
  if(at EQUAL -1)
    problem("the component type ${type} has no line in the map")
  endif()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "the map at the top of tests/CMakeLists.txt is out of date (${problems} above)")
endif()
list(LENGTH named files)
list(LENGTH types count)
message(STATUS "test map: ${files} files and ${count} component types, all in place")
