# The browser build (emcmake): the same sources, linked against the libraries tools/web/deps.sh built.
# The art and sound come from a native build (RS_WEB_RES, a folder with the generated files) and are
# packed into the page's preloaded data; tests, benchmarks and the generators stay native-only.
set(RS_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built by tools/web/deps.sh")
set(RS_WEB_RES "" CACHE PATH "Resource folder of a native build (generated art, sound, data)")
set(RS_ASSETS OFF CACHE BOOL "" FORCE)
set(RS_TESTS OFF CACHE BOOL "" FORCE)
set(RS_BENCH OFF CACHE BOOL "" FORCE)
# Inside the page's file system the preloaded resources sit at /res.
set(RS_RUNTIME_RESOURCE_DIR "/res")

set(SDL2_DIR "${RS_WEB_DEPS}/lib/cmake/SDL2")
set(SDL2_image_DIR "${RS_WEB_DEPS}/lib/cmake/SDL2_image")
set(box2d_DIR "${RS_WEB_DEPS}/lib/cmake/box2d")
set(nlohmann_json_DIR "${RS_WEB_DEPS}/share/cmake/nlohmann_json")
set(SQLite3_INCLUDE_DIR "${RS_WEB_DEPS}/include")
set(SQLite3_LIBRARY "${RS_WEB_DEPS}/lib/libsqlite3.a")
# SDL2_image decodes PNG with its built-in loader here, but its package file asks for libpng all the same.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED)
if(NOT TARGET SDL2_image::SDL2_image)
  add_library(SDL2_image::SDL2_image INTERFACE IMPORTED)
  set_target_properties(SDL2_image::SDL2_image PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_image::SDL2_image-static)
endif()

# The data loaders catch the JSON parser's exceptions; the experimental coroutine header warns on use. What this
# libc++ lacks comes from compat/ (whole headers) and libcxx_compat.h (pieces of existing ones).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine
  "SHELL:-isystem ${CMAKE_CURRENT_LIST_DIR}/compat" "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/libcxx_compat.h")
add_link_options(-fexceptions)
include(${CMAKE_CURRENT_LIST_DIR}/sample_rate.cmake)

# rs_web_page(target): links `target` as the page's program into ${CMAKE_BINARY_DIR}/page next to index.html.
function(rs_web_page target)
  if(NOT IS_DIRECTORY "${RS_WEB_RES}")
    message(FATAL_ERROR "RS_WEB_RES must name the packed resource folder of a native build (see web.sh)")
  endif()
  set(page ${CMAKE_BINARY_DIR}/page)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page} SUFFIX ".js")
  target_compile_definitions(${target} PRIVATE RS_AUDIO_RATE=${RS_WEB_SAMPLE_RATE})
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sDISABLE_EXCEPTION_CATCHING=0 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    # What SDL's own JS calls (read from a file: a '$' does not survive make and the shell).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/tools/web/sdl_js_deps.json
    -lidbfs.js "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
    "-sEXPORTED_FUNCTIONS=['_main','_rs_report','_rs_free']"
    --pre-js ${PROJECT_SOURCE_DIR}/tools/web/pre.js --preload-file "${RS_WEB_RES}@/res")
  # The data file is rebuilt when the packed resources change.
  file(GLOB_RECURSE res_files CONFIGURE_DEPENDS "${RS_WEB_RES}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${res_files} ${PROJECT_SOURCE_DIR}/tools/web/pre.js)
  # Debian's emscripten runs node scripts that need Debian's node modules (acorn), whichever node is first in PATH.
  set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
  configure_file(${PROJECT_SOURCE_DIR}/tools/web/index.html ${page}/index.html COPYONLY)
endfunction()
