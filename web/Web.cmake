# How the game is linked for the browser (GLIMMER_WEB_TARGET browser: build/web) and for node
# (GLIMMER_WEB_TARGET node: build/web-node, the driver's command line with real files).
set(web_common
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sSTACK_SIZE=1MB  # the scene builders and the coroutine frames want more than the default 64 KB
    -sFETCH=1  # node has no XMLHttpRequest: there every download is refused at once, with the reason
    -sEXPORTED_RUNTIME_METHODS=FS,ENV,callMain,ccall,stringToUTF8)

if(GLIMMER_WEB_TARGET STREQUAL "node")
  target_link_options(glimmerdrop PRIVATE ${web_common}
                      -sENVIRONMENT=node
                      -sNODERAWFS=1  # the process's own files, as the desktop binary reads and writes them
                      -sEXIT_RUNTIME=1
                      "--pre-js=${CMAKE_SOURCE_DIR}/web/node-pre.js")
  set_property(TARGET glimmerdrop APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/node-pre.js")
  return()
endif()

# The page: the game's art and sounds and its fonts packed into glimmerdrop.data, the player's data
# on IndexedDB (web/storage.js), downloads through the browser's fetch.
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
              /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
set(web_preload "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets")
foreach(font ${web_fonts})
  list(APPEND web_preload "--preload-file=${font}@${font}")
endforeach()
target_link_options(glimmerdrop PRIVATE ${web_common} ${web_preload}
                    -sENVIRONMENT=web
                    -sMODULARIZE=1
                    -sEXPORT_NAME=createGlimmerdrop
                    -sEXIT_RUNTIME=0
                    # What the page calls (kept though nothing in the game calls them).
                    "-sEXPORTED_FUNCTIONS=_main,_glimmerdrop_dump,_glimmerdrop_command,_glimmerdrop_piece_point,_engine_storage_refused,_engine_back,_engine_page_hidden,_engine_scripted_frames,_engine_canvas_differs,_engine_share_fell_back,_engine_wake"
                    -lidbfs.js
                    "--pre-js=${CMAKE_SOURCE_DIR}/web/storage.js")
set_property(TARGET glimmerdrop APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/storage.js")

# The page's own files beside the game's, at every build (a few copies and digests), so a change of
# the page alone reaches build/web too; the service worker is versioned by the files it serves.
add_custom_target(web_page ALL
                  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT_DIR=$<TARGET_FILE_DIR:glimmerdrop>
                          -P ${CMAKE_SOURCE_DIR}/web/page.cmake
                  COMMENT "The page, its manifest, icons and service worker")
add_dependencies(web_page glimmerdrop)
