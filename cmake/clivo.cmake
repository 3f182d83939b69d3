# One static library per source folder, one test program per test folder.
# Sources are found by glob so that a new file needs no edit here; a library's
# dependencies are named where it is declared.

# clivo_library(<target> <folder> [DEPS <targets>...] [SYSTEM <libs>...])
function(clivo_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM})
endfunction()

# clivo_tests(<target> <folder> LABELS <labels>... DEPS <targets>...
#             [ENVIRONMENT <VAR=value>...] [FILTER <gtest filter>])
# Every *_test.cpp of the folder goes into one GoogleTest program whose cases
# CTest discovers when the tests run, with the labels and the environment given;
# FILTER keeps only the cases it matches (a second registration, below, can run
# the others in another environment).
function(clivo_tests target folder)
  cmake_parse_arguments(ARG "" "FILTER" "LABELS;DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE clivo_test_main ${ARG_DEPS})
  target_compile_definitions(${target} PRIVATE
    CLIVO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
  clivo_discover_tests(${target} FILTER "${ARG_FILTER}" LABELS ${ARG_LABELS}
    ENVIRONMENT ${ARG_ENVIRONMENT})
endfunction()

# clivo_discover_tests(<target> [PREFIX <name prefix>] [FILTER <gtest filter>]
#                      LABELS <labels>... [ENVIRONMENT <VAR=value>...])
# Registers the cases of a test program made by clivo_tests (once more, for a
# second registration: give it a PREFIX so that the names differ).
# gtest_discover_tests flattens list-valued properties (a second label would be
# read as a property name), so the labels and the environment are set by a small
# file that CTest reads after the discovered cases.
function(clivo_discover_tests target)
  cmake_parse_arguments(ARG "" "PREFIX;FILTER" "LABELS;ENVIRONMENT" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  get_property(registered TARGET ${target} PROPERTY CLIVO_TEST_REGISTRATIONS)
  if(NOT registered)
    set(registered 0)
  endif()
  math(EXPR number "${registered} + 1")
  set_property(TARGET ${target} PROPERTY CLIVO_TEST_REGISTRATIONS ${number})
  set(cases ${target}_cases_${number})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${cases}
    TEST_PREFIX "${ARG_PREFIX}"
    TEST_FILTER "${ARG_FILTER}")
  # A build that runs only some labels builds only their programs: each one is
  # listed with its labels in test_programs.txt (see clivo_write_test_programs).
  list(JOIN ARG_LABELS "," joined)
  set_property(GLOBAL APPEND PROPERTY CLIVO_TEST_PROGRAMS "${target} ${joined}")
  set(properties "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties_${number}.cmake")
  file(WRITE "${properties}"
    "if(${cases})\n"
    "  set_tests_properties(\${${cases}} PROPERTIES\n"
    "    LABELS [==[${ARG_LABELS}]==]\n"
    "    ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${properties}")
endfunction()

# clivo_write_test_programs()
# Writes two lists into the build folder for scripts/test-programs, which builds
# only the programs of the labels a step runs: test_programs.txt, one line per
# registration of a discovered test program (its target, its labels joined by
# commas), and executables.txt, every executable target of the tree (a test
# added by hand runs one of them, often as an argument of a wrapper). CTest
# leaves the cases of a program that isn't built out of any label selection.
function(clivo_write_test_programs)
  get_property(lines GLOBAL PROPERTY CLIVO_TEST_PROGRAMS)
  list(JOIN lines "\n" text)
  file(WRITE "${CMAKE_BINARY_DIR}/test_programs.txt" "${text}\n")
  set(executables "")
  set(folders "${CMAKE_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_property(type TARGET ${target} PROPERTY TYPE)
      if(type STREQUAL "EXECUTABLE")
        list(APPEND executables ${target})
      endif()
    endforeach()
    get_property(children DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${children})
  endwhile()
  list(JOIN executables "\n" text)
  file(WRITE "${CMAKE_BINARY_DIR}/executables.txt" "${text}\n")
endfunction()
