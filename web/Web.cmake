# The browser build (emcmake): the libraries come prebuilt from ZEPLARA_WEB_PREFIX (made by
# scripts/build-web.sh from Debian's sources) and are linked by path, since this emscripten's
# own ports cannot be fetched.
set(ZEPLARA_WEB_PREFIX "" CACHE PATH "Where scripts/build-web.sh put the browser libraries")
if(NOT EXISTS "${ZEPLARA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "ZEPLARA_WEB_PREFIX='${ZEPLARA_WEB_PREFIX}' holds no browser libraries: run scripts/build-web.sh")
endif()

add_compile_options(-fexceptions)
# Clang names GCC's local-only shadow warning differently.
set(ZEPLARA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow-uncaptured-local -Wno-unused-parameter)
add_link_options(-fexceptions)

# nlohmann-json is header-only: its headers alone, not the machine's whole include folder.
find_path(ZEPLARA_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${ZEPLARA_JSON_HEADER}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/web-include)

function(zeplara_web_import name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${ZEPLARA_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ZEPLARA_WEB_PREFIX}/include;${ZEPLARA_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
zeplara_web_import(SDL2::SDL2 SDL2)
zeplara_web_import(box2d::box2d box2d)
zeplara_web_import(SQLite::SQLite3 sqlite3)
zeplara_web_import(PkgConfig::SDL2_IMAGE SDL2_image)
zeplara_web_import(PkgConfig::SDL2_TTF SDL2_ttf freetype)
zeplara_web_import(PkgConfig::SDL2_MIXER SDL2_mixer)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/web-include)
# The browser has neither: the sources that need them are the desktop-only ones.
add_library(CURL::libcurl INTERFACE IMPORTED)
add_library(mongo::mongoc_shared INTERFACE IMPORTED)
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)

# The game as zeplara.js + zeplara.wasm + zeplara.data (content and fonts), for web/index.html.
function(zeplara_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS ZEPLARA_CONTENT_DIR="/content")
  # CMake would mangle the '$' of these names on the command line: a response file keeps them.
  file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")
  find_file(ZEPLARA_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  find_file(ZEPLARA_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  target_link_options(${target} PRIVATE
    "@${CMAKE_BINARY_DIR}/web-link.rsp"
    # The line tables the build's flags ask for keep the page's JavaScript unminified; a player
    # would download them for nothing.
    -g0 -O2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXPORTED_RUNTIME_METHODS=['FS','callMain','addRunDependency','removeRunDependency']
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/web-content@/content"
    "SHELL:--preload-file ${ZEPLARA_FONT_REGULAR}@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${ZEPLARA_FONT_BOLD}@/fonts/DejaVuSans-Bold.ttf"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
  # The page carries the content with its JSON written compactly (web/pack_content.py).
  if(NOT TARGET zeplara_web_content)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
    add_custom_command(
      OUTPUT ${CMAKE_BINARY_DIR}/web-content.stamp
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/pack_content.py ${CMAKE_SOURCE_DIR}/content
              ${CMAKE_BINARY_DIR}/web-content ${CMAKE_BINARY_DIR}/web-content.stamp
      DEPENDS ${CMAKE_SOURCE_DIR}/web/pack_content.py ${content_files}
      COMMENT "Packing the content for the page")
    add_custom_target(zeplara_web_content DEPENDS ${CMAKE_BINARY_DIR}/web-content.stamp)
  endif()
  add_dependencies(${target} zeplara_web_content)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
                                                           ${CMAKE_BINARY_DIR}/web-content.stamp)
endfunction()
