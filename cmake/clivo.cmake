# One static library per source folder, one test program per test folder.
# Sources are found by glob so that a new file needs no edit here; a library's
# dependencies are named where it is declared.

# Files that a unity build (CLIVO_UNITY) compiles on their own: mostly files
# whose file-local names (helpers in an unnamed namespace) are also declared by
# another file of their target; a new clash shows as a redefinition in the unity
# build: add the file here, or give its helper another name. run_app.cpp and
# its caller app_main.cpp must stay objects of their own in their archives: they
# reach the system platform, which only the programs that open windows link.
# json.cpp's node record holds types of its unnamed namespace, which GCC warns
# about in any file but the one it compiles.
set(CLIVO_UNITY_SEPARATE
  quorin-runtime/lib/json.cpp
  app/main/app_main.cpp
  quorin-runtime/ui/app/run/run_app.cpp
  tools/ui_sheet/dlist_page.cpp
  tools/ui_sheet/icons_page.cpp
  tools/ui_sheet/markdown_page.cpp
  geo/seepage/pore_pressures.cpp
  quorin-runtime/lib/map.cpp
  quorin-runtime/ui/markdown/markdown.cpp
  quorin-runtime/ui/platform/gtk/gtk_input.cpp
  quorin-runtime/ui/platform/gtk/gtk_windows.cpp
  tests/app/doc/points_test.cpp
  tests/app/doc/shapes_test.cpp
  tests/app/report/report_html_test.cpp
  tests/app/report/report_pages_test.cpp
  tests/app/results_panel/result_field_options_test.cpp
  tests/app/viewport/drawers_test.cpp
  tests/app/viewport/model_layer_test.cpp
  tests/app/viewport/picture_frame_test.cpp
  tests/app/viewport/region_editing_test.cpp
  tests/app/viewport/results_layer_test.cpp
  tests/app/viewport/view_transform_test.cpp
  tests/geo/geometry/section_test.cpp
  tests/geo/seepage/pore_pressures_test.cpp
  tests/geo/seepage/seepage_test.cpp
  tests/geo/stability/fe_setup_test.cpp
  tests/geo/stability/srf_trial_test.cpp
  tests/quorin-runtime/ui/app/input/sliders_test.cpp
  tests/quorin-runtime/ui/app/window_states_test.cpp
  tests/quorin-runtime/ui/builtins/view_builtins_test.cpp
  tests/quorin-runtime/ui/canvas/image_export_test.cpp
  tests/quorin-runtime/ui/pdf/pdf_gradient_test.cpp
  tests/quorin-runtime/ui/pdf/pdf_writer_test.cpp
  tests/quorin-runtime/ui/render/glyph_recorder_test.cpp
  tests/quorin-runtime/ui/render/pango_text_test.cpp
  tests/quorin-runtime/ui/render/renderer_test.cpp)

# clivo_keep_separate(<sources>...)
# Marks the sources listed in CLIVO_UNITY_SEPARATE; called in the folder that
# declares their target, where the marks apply.
function(clivo_keep_separate)
  foreach(src IN LISTS ARGN)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${src})
    if(relative IN_LIST CLIVO_UNITY_SEPARATE)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# clivo_library(<target> <folder> [DEPS <targets>...] [SYSTEM <libs>...])
function(clivo_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} STATIC ${srcs})
  clivo_keep_separate(${srcs})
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
  clivo_keep_separate(${srcs})
  # The code under test keeps -O2; the tests' own code compiles at -O1, in
  # markedly less time (GoogleTest's macros expand to much code to optimise).
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1>)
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
