# cmake -DSRC=<source dir>/src -P check_boundaries.cmake
# Fails, naming every offending line, when an include points the wrong way:
#   - a file of the engine includes a header of the game (in any spelling, "../game/" too);
#   - a file of the engine's core or widgets includes engine/app.hpp (the core knows no App);
#   - a file outside the SDL platform (and the web platform, its parts in a browser) includes an
#     SDL header (the game and the core never do).
set(problems "")

function(check_files glob_expr pattern what)
  file(GLOB_RECURSE files ${glob_expr})
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "${pattern}")
    foreach(l ${lines})
      file(RELATIVE_PATH rel ${SRC} ${f})
      string(STRIP "${l}" l)
      list(APPEND problems "${rel}: ${what}: ${l}")
    endforeach()
  endforeach()
  set(problems ${problems} PARENT_SCOPE)
endfunction()

set(include_of "^[ \t]*#[ \t]*include[ \t]*[<\"]")
check_files("${SRC}/engine/*.?pp" "${include_of}([.][.]/)*(src/)?game/" "the engine includes the game")
check_files("${SRC}/engine/*.?pp" "${include_of}([.][.]/)+" "the engine includes by a relative path")
foreach(part core widgets)
  check_files("${SRC}/engine/${part}/*.?pp" "${include_of}(engine/)?(\\.\\./)*app\\.hpp" "the engine's ${part} includes the App")
endforeach()
check_files("${SRC}/game/*.?pp" "${include_of}(SDL2/)?SDL[_a-z]*\\.h" "the game includes SDL")
file(GLOB_RECURSE engine_files "${SRC}/engine/*.?pp")
foreach(f ${engine_files})
  # The web platform is the SDL platform's parts in a browser: it speaks to SDL too.
  if(f MATCHES "/engine/platform/(sdl|web)/")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "${include_of}(SDL2/)?SDL[_a-z]*\\.h")
  foreach(l ${lines})
    file(RELATIVE_PATH rel ${SRC} ${f})
    list(APPEND problems "${rel}: SDL outside the SDL platform: ${l}")
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes that point the wrong way:\n  ${text}")
endif()
message(STATUS "The engine includes no game header, its core no App, and only its SDL platform SDL.")
