# Pinned fonts for the tests that lay out real text. Each fontconfig file in
# tests/ lists its font files in lines "font <path>"; clivo_font_config links
# them into a font folder of the build tree and writes the file there, with that
# folder as its only <dir> and a cache folder beside it. Tests get the file
# through FONTCONFIG_FILE (clivo_tests ... ENVIRONMENT).

# clivo_font_config(<name> <fontconfig file> <variable>): the written file's path
# goes into <variable>.
function(clivo_font_config name source result)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  set(font_dir "${folder}/fonts")
  set(cache_dir "${folder}/cache")
  file(STRINGS "${source}" lines REGEX "^[ \t]*font[ \t]+/")
  file(MAKE_DIRECTORY "${font_dir}")
  set(wanted "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*font[ \t]+" "" font "${line}")
    string(STRIP "${font}" font)
    if(NOT EXISTS "${font}")
      message(FATAL_ERROR "${font}, named in ${source}, is missing: "
        "scripts/setup installs the font packages of scripts/packages")
    endif()
    get_filename_component(base "${font}" NAME)
    list(APPEND wanted "${base}")
    if(NOT IS_SYMLINK "${font_dir}/${base}")
      file(CREATE_LINK "${font}" "${font_dir}/${base}" SYMBOLIC)
    endif()
  endforeach()
  # A file dropped from the list leaves the folder too.
  file(GLOB present RELATIVE "${font_dir}" "${font_dir}/*")
  foreach(base IN LISTS present)
    if(NOT base IN_LIST wanted)
      file(REMOVE "${font_dir}/${base}")
    endif()
  endforeach()
  configure_file("${source}" "${folder}/fonts.conf" @ONLY)
  set(${result} "${folder}/fonts.conf" PARENT_SCOPE)
endfunction()

clivo_font_config(fonts "${CMAKE_CURRENT_SOURCE_DIR}/fonts.conf" clivo_fonts_conf)
clivo_font_config(fonts-dejavu "${CMAKE_CURRENT_SOURCE_DIR}/fonts-dejavu.conf"
  clivo_dejavu_fonts_conf)
clivo_font_config(fonts-emoji "${CMAKE_CURRENT_SOURCE_DIR}/fonts-emoji.conf"
  clivo_emoji_fonts_conf)
