# The daily puzzle's generator gives the same level, byte for byte, in the browser build (run
# under node) as on the desktop: a few seeds and difficulties through both programs' `generate`.
#   cmake -DNODE_PROGRAM=... -DDESKTOP_PROGRAM=... -DOUT_DIR=... -P same-level-bytes.cmake
if(NOT EXISTS "${DESKTOP_PROGRAM}")
  message(FATAL_ERROR "the desktop chargelot (${DESKTOP_PROGRAM}) is missing: build the dev preset first")
endif()
file(MAKE_DIRECTORY "${OUT_DIR}")
foreach(run "1;2" "20261225;7" "424242;10" "9;4.5")
  list(GET run 0 seed)
  list(GET run 1 difficulty)
  set(desktop "${OUT_DIR}/desktop-${seed}.json")
  set(web "${OUT_DIR}/web-${seed}.json")
  execute_process(COMMAND "${DESKTOP_PROGRAM}" generate --seed ${seed} --difficulty ${difficulty} --out "${desktop}"
                  RESULT_VARIABLE desktopStatus OUTPUT_QUIET)
  execute_process(COMMAND node --no-experimental-fetch "${NODE_PROGRAM}" generate --seed ${seed}
                          --difficulty ${difficulty} --out "${web}"
                  RESULT_VARIABLE webStatus OUTPUT_QUIET)
  if(NOT desktopStatus EQUAL 0 OR NOT webStatus EQUAL 0)
    message(FATAL_ERROR "seed ${seed}: generate failed (desktop ${desktopStatus}, web ${webStatus})")
  endif()
  file(SHA256 "${desktop}" desktopHash)
  file(SHA256 "${web}" webHash)
  if(NOT desktopHash STREQUAL webHash)
    message(FATAL_ERROR "seed ${seed}, difficulty ${difficulty}: the web build wrote another level than the desktop (${desktop} and ${web})")
  endif()
  message(STATUS "seed ${seed}, difficulty ${difficulty}: the same bytes on both")
endforeach()
