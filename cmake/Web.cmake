# The browser build (emcmake cmake ...): the same sources, on SDL2 and Bullet compiled to wasm
# from Debian's source packages by scripts/install-web-deps, whose prefix comes in as
# CARVEMOOR_WEB_PREFIX. Only the game is built; its page and files land in CARVEMOOR_WEB_OUT.
set(CARVEMOOR_WEB_PREFIX "" CACHE PATH "Prefix holding SDL2 and Bullet built for wasm")
set(CARVEMOOR_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the page is written to")
if(NOT EXISTS "${CARVEMOOR_WEB_PREFIX}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "CARVEMOOR_WEB_PREFIX (${CARVEMOOR_WEB_PREFIX}) holds no wasm SDL2: run scripts/install-web-deps")
endif()
set(CARVEMOOR_TESTS OFF CACHE BOOL "" FORCE)
set(CARVEMOOR_BENCH OFF CACHE BOOL "" FORCE)

# pkg-config sees only the wasm libraries, plus an empty "epoxy": WebGL's entry points are
# linked directly and web/include/epoxy/gl.h maps the header to GLES 3.
set(web_pc "${CMAKE_BINARY_DIR}/web-pkgconfig")
file(WRITE "${web_pc}/epoxy.pc" "Name: epoxy\nDescription: GL entry points (WebGL 2, linked directly)\nVersion: 1.5\nLibs:\nCflags:\n")
set(ENV{PKG_CONFIG_LIBDIR} "${CARVEMOOR_WEB_PREFIX}/lib/pkgconfig:${web_pc}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Header-only Debian libraries, each through a folder of its own: the system include root would
# shadow emscripten's libc.
set(web_inc "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_inc}")
foreach(lib stb nlohmann)
  if(NOT EXISTS "/usr/include/${lib}")
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK "/usr/include/${lib}" "${web_inc}/${lib}" SYMBOLIC)
endforeach()
# pkg-config names the libraries; the toolchain's search root hides their folder from find_library.
link_directories("${CARVEMOOR_WEB_PREFIX}/lib")
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include" "${web_inc}")
file(WRITE "${CMAKE_BINARY_DIR}/web-cmake/nlohmann_jsonConfig.cmake"
  "add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n")
set(nlohmann_json_DIR "${CMAKE_BINARY_DIR}/web-cmake" CACHE PATH "" FORCE)

# Thrown errors are caught as on the desktop (the engine's per-behaviour error handling).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Links the game as carvemoor.js + .wasm + .data and puts the page beside it.
function(carvemoor_web_page target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set(bold /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CARVEMOOR_WEB_OUT}")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sEXIT_RUNTIME=0
    # SDL2's audio code calls these library functions from its inline JS.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-library-funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
    -lidbfs.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
    "SHELL:--preload-file ${font}@${font}"
    "SHELL:--preload-file ${bold}@${bold}")
  # Copied at configure time; an edit of the page re-runs the configure.
  foreach(f IN ITEMS index.html carvemoor-page.js)
    configure_file("${CMAKE_SOURCE_DIR}/web/${f}" "${CARVEMOOR_WEB_OUT}/${f}" COPYONLY)
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/resources/Editor/LevelPath.txt")
endfunction()
