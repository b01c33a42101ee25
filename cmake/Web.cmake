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
get_filename_component(web_cache "${CARVEMOOR_WEB_PREFIX}" DIRECTORY)
# pkg-config names the libraries; the toolchain's search root hides their folder from find_library.
link_directories("${CARVEMOOR_WEB_PREFIX}/lib")
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include" "${web_inc}")
file(WRITE "${CMAKE_BINARY_DIR}/web-cmake/nlohmann_jsonConfig.cmake"
  "add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n")
set(nlohmann_json_DIR "${CMAKE_BINARY_DIR}/web-cmake" CACHE PATH "" FORCE)

# Thrown errors are caught as on the desktop (the engine's per-behaviour error handling).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# Built for size: the download is the phone's first wait. No path of the build machine ships.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
set(CARVEMOOR_RESOURCE_DIR "/resources")
# The picture book the build writes (carvemoor-bake), at this path inside the wasm.
add_compile_definitions(CARVEMOOR_PICTURE_BOOK="/picture.book")

# The fonts cut to the glyphs the game draws: Font bakes Latin-1 (U+0020-00FF), and stb_truetype
# reads no hinting, kerning or layout tables. Made once per build folder.
set(web_fonts "${CMAKE_BINARY_DIR}/web-fonts")
find_program(CARVEMOOR_PYFTSUBSET pyftsubset)
if(NOT CARVEMOOR_PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset (fonttools) is missing: run scripts/install-web-deps")
endif()
set(CARVEMOOR_FONT_DIR /usr/share/fonts/truetype/dejavu)
foreach(face DejaVuSans DejaVuSans-Bold)
  if(NOT EXISTS "${web_fonts}/${face}.ttf" OR "${CARVEMOOR_FONT_DIR}/${face}.ttf" IS_NEWER_THAN "${web_fonts}/${face}.ttf")
    file(MAKE_DIRECTORY "${web_fonts}")
    execute_process(COMMAND "${CARVEMOOR_PYFTSUBSET}" "${CARVEMOOR_FONT_DIR}/${face}.ttf" --unicodes=U+0020-00FF
                            --no-hinting --layout-features= --drop-tables+=GSUB,GPOS,GDEF,kern,FFTM --name-IDs=0,1,2,3,4,5,6
                            "--output-file=${web_fonts}/${face}.ttf"
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      file(REMOVE "${web_fonts}/${face}.ttf")
      message(FATAL_ERROR "pyftsubset could not cut ${CARVEMOOR_FONT_DIR}/${face}.ttf")
    endif()
  endif()
endforeach()

# Links the game as carvemoor.js + carvemoor.wasm (the resources and fonts inside it); then the
# page, its service worker, manifest and icons, and compressed copies of it all (scripts/web-site).
function(carvemoor_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CARVEMOOR_WEB_OUT}")
  # The same files as the game at the same paths, so the book holds what the game would draw.
  set(web_files
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/resources@/resources"
    "SHELL:--embed-file ${web_fonts}/DejaVuSans.ttf@${CARVEMOOR_FONT_DIR}/DejaVuSans.ttf"
    "SHELL:--embed-file ${web_fonts}/DejaVuSans-Bold.ttf@${CARVEMOOR_FONT_DIR}/DejaVuSans-Bold.ttf")
  target_link_options(carvemoor-bake PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
                                             ${web_files})
  set(book "${CMAKE_BINARY_DIR}/picture.book")
  add_custom_command(OUTPUT "${book}"
    COMMAND node "$<TARGET_FILE:carvemoor-bake>" "${book}"
    DEPENDS carvemoor-bake
    COMMENT "The picture book: the interface's pictures and font atlases, drawn once")
  add_custom_target(picture_book DEPENDS "${book}")
  add_dependencies(${target} picture_book)
  target_link_options(${target} PRIVATE
    -Oz -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    # WebGL 2's core is all the renderer uses: no extension is asked for and enabled when the
    # context is made (each one a call into the browser at start-up), none listed twice.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
    -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0 -sGL_POOL_TEMP_BUFFERS=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    # Only the autopilot's frames yield to the page (Autopilot::Step), so only its call chain is
    # rewritten for it: 1 % more code, where the whole program rewritten made the wasm 79 % larger
    # (44 % gzipped).
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    "-sASYNCIFY_ONLY=@${CMAKE_SOURCE_DIR}/web/asyncify-only.json"
    -sEXIT_RUNTIME=0
    # SDL2's audio code calls these library functions from its inline JS.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-library-funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
    -lidbfs.js
    ${web_files} "SHELL:--embed-file ${book}@/picture.book")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/resources/Editor/LevelPath.txt"
                                                             "${CMAKE_SOURCE_DIR}/web/asyncify-only.json" "${book}")

  # The install icons, drawn by the game's own code: a small program run under node at build time.
  target_link_options(carvemoor-icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sEXIT_RUNTIME=1
                                              -sALLOW_MEMORY_GROWTH=1)

  set(site_files index.html carvemoor-page.js sw.js manifest.webmanifest)
  set(site_sources)
  foreach(f IN LISTS site_files)
    list(APPEND site_sources "${CMAKE_SOURCE_DIR}/web/${f}")
  endforeach()
  add_custom_command(OUTPUT "${CARVEMOOR_WEB_OUT}/sw.js"
    COMMAND python3 "${CMAKE_SOURCE_DIR}/scripts/web-site" "${CMAKE_SOURCE_DIR}/web" "${CARVEMOOR_WEB_OUT}"
            --icons "$<TARGET_FILE:carvemoor-icons>" --forbid "${CMAKE_SOURCE_DIR}" --forbid "${CMAKE_BINARY_DIR}"
            --forbid "${web_cache}"
    DEPENDS ${target} carvemoor-icons ${site_sources} "${CMAKE_SOURCE_DIR}/scripts/web-site"
    COMMENT "The page, its icons and service worker, and compressed copies")
  add_custom_target(web_site ALL DEPENDS "${CARVEMOOR_WEB_OUT}/sw.js")
endfunction()
