# Include-direction check: cmake -DROOT=<source dir> -P check_layers.cmake
# Fails when
#   - engine/ includes game/ or content/, or game/ includes content/;
#   - game/core (the bases every subsystem uses) includes another game/ folder;
#   - a game/ folder other than game/flow (the run's sequencing, above every subsystem) includes game/flow;
#   - two game/ folders include each other and the pair is not one of the tangles listed below.
# The list is empty: every pair of folders that include each other fails. A lower folder that needs an answer
# from a higher one takes it through a small hook the higher one installs (game/core/play_pause.h, play_lives.h).
cmake_minimum_required(VERSION 3.20)
set(known_pairs)

if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<source dir>")
endif()
# A relative ROOT would make every glob below relative to the wrong place and find no includes at all.
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(problems "")
set(edges "")
foreach(layer engine game)
  file(GLOB_RECURSE srcs RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(src ${srcs})
    string(REGEX MATCH "^${layer}/([a-z0-9_]+)/" _ ${src})
    set(from ${CMAKE_MATCH_1})
    file(STRINGS ${ROOT}/${src} incs REGEX "^#include \"(engine|game|content)/")
    foreach(inc ${incs})
      string(REGEX MATCH "^#include \"([a-z]+)/([a-z0-9_]+)/" _ "${inc}")
      set(to_layer ${CMAKE_MATCH_1})
      set(to ${CMAKE_MATCH_2})
      if(layer STREQUAL "engine" AND NOT to_layer STREQUAL "engine")
        list(APPEND problems "${src}: the engine includes ${to_layer}/")
      elseif(layer STREQUAL "game" AND to_layer STREQUAL "content")
        list(APPEND problems "${src}: the game includes content/")
      elseif(layer STREQUAL "game" AND to_layer STREQUAL "game" AND NOT from STREQUAL to)
        if(from STREQUAL "core")
          list(APPEND problems "${src}: game/core includes game/${to}/ (core holds only the bases)")
        endif()
        if(to STREQUAL "flow")
          list(APPEND problems "${src}: game/${from} includes game/flow/ (flow sits above the subsystems)")
        endif()
        list(APPEND edges "${from}:${to}")
      endif()
    endforeach()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES edges)
foreach(edge ${edges})
  string(REPLACE ":" ";" ft ${edge})
  list(GET ft 0 a)
  list(GET ft 1 b)
  if("${a}" STRLESS "${b}" AND "${b}:${a}" IN_LIST edges AND NOT "${a}:${b}" IN_LIST known_pairs)
    list(APPEND problems "game/${a} and game/${b} include each other")
  endif()
endforeach()
foreach(pair ${known_pairs})
  string(REPLACE ":" ";" ab ${pair})
  list(GET ab 0 a)
  list(GET ab 1 b)
  if(NOT ("${a}:${b}" IN_LIST edges AND "${b}:${a}" IN_LIST edges))
    message(STATUS "game/${a} and game/${b} no longer include each other: drop ${pair} from the list")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "include direction broken:\n  ${text}")
endif()
message(STATUS "include direction holds")
