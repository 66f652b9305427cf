# cmake -DROOT=<source dir> -P CheckLayers.cmake
# Fails when a file includes a header of a higher layer. The layers, lowest first:
#   runtime < wire < ui/layout < service < service/windows < game/items < game/planets
#   < game/players, whose concern folders are layers of their own:
#     core < login < chat < social < avatars < hud < menus < setup
# and server, which may include only server/ and wire/. A file's layer is the deepest
# layer folder it lies in (service/windows/x.cpp is service/windows, not service); an
# include is checked by the same rule on its quoted path. A file in no layer (one left in
# game/players itself) fails. app/, tests/, bench/ and fuzz/ sit above everything and are
# not checked.
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source dir>")
endif()

set(layers runtime wire ui/layout service service/windows game/items game/planets
    game/players/core game/players/login game/players/chat game/players/social
    game/players/avatars game/players/hud game/players/menus game/players/setup)

# The rank of a path in `layers` (its deepest match), or -1.
function(layer_of path out)
  set(rank -1)
  set(i 0)
  foreach(l IN LISTS layers)
    string(LENGTH "${l}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${l}/")
      set(rank ${i})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

set(violations "")
set(checked 0)
foreach(top IN ITEMS runtime wire ui service game server)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.cpp")
  foreach(f IN LISTS files)
    math(EXPR checked "${checked} + 1")
    layer_of("${f}" mine)
    if(mine EQUAL -1 AND NOT top STREQUAL "server")
      list(APPEND violations "${f} lies in no layer")
      continue()
    endif()
    file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" inc "${line}")
      if(top STREQUAL "server")
        if(NOT inc MATCHES "^(server|wire)/")
          list(APPEND violations "${f} includes ${inc} (server uses wire only)")
        endif()
        continue()
      endif()
      layer_of("${inc}" theirs)
      if(theirs GREATER mine)
        list(APPEND violations "${f} includes ${inc}, a higher layer")
      elseif(theirs EQUAL -1)
        list(APPEND violations "${f} includes ${inc}, which is in no layer")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "CheckLayers: no sources under ${ROOT}")
endif()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
message(STATUS "layering holds across ${checked} files")
