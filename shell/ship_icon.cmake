# Writes the window's icon as XPM data in C++: the ship sprite with each pixel grown to a
# SCALE x SCALE block, centred on a transparent SIZE x SIZE square, as the desktop icons are.
#
# Called with -DSPRITE=file.xpm -DSIZE=n -DSCALE=n -DOUTPUT=file.cpp.

file(READ ${SPRITE} content)
# A CMake list cannot carry these characters; no sprite of the game uses them.
string(REGEX MATCH "\"[^\"]*[][;\\][^\"]*\"" unlisted "${content}")
if(unlisted)
  message(FATAL_ERROR "${SPRITE}: a ; [ ] or \\ in ${unlisted}")
endif()
# The strings of the XPM in order: its values, its colours, then its rows.
string(REGEX MATCHALL "\"[^\"]*\"" strings "${content}")
string(REPLACE "\"" "" strings "${strings}")

list(POP_FRONT strings values)
string(REPLACE " " ";" values "${values}")
list(GET values 0 width)
list(GET values 1 height)
list(GET values 2 colour_count)
list(GET values 3 chars_per_pixel)
if(NOT chars_per_pixel EQUAL 1)
  message(FATAL_ERROR "${SPRITE}: ${chars_per_pixel} characters a pixel; the icon takes one")
endif()
math(EXPR last_colour "${colour_count} - 1")
set(colours "")
set(none "")
foreach(i RANGE ${last_colour})
  list(POP_FRONT strings colour)
  list(APPEND colours "${colour}")
  if(colour MATCHES "^(.) +c +None")
    set(none "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(none STREQUAL "")
  message(FATAL_ERROR "${SPRITE}: no transparent colour (c None) to pad the icon with")
endif()
if(width GREATER SIZE OR height GREATER SIZE)
  message(FATAL_ERROR "${SPRITE}: ${width}x${height} grown ${SCALE} times is larger than ${SIZE}")
endif()

math(EXPR left "(${SIZE} - ${width} * ${SCALE}) / 2")
math(EXPR right "${SIZE} - ${width} * ${SCALE} - ${left}")
math(EXPR top "(${SIZE} - ${height} * ${SCALE}) / 2")
math(EXPR bottom "${SIZE} - ${height} * ${SCALE} - ${top}")
string(REPEAT "${none}" ${SIZE} empty_row)
string(REPEAT "${none}" ${left} left_pad)
string(REPEAT "${none}" ${right} right_pad)

set(body "    \"${SIZE} ${SIZE} ${colour_count} 1\",\n")
foreach(colour IN LISTS colours)
  string(APPEND body "    \"${colour}\",\n")
endforeach()
string(REPEAT "    \"${empty_row}\",\n" ${top} top_rows)
string(APPEND body "${top_rows}")
foreach(row IN LISTS strings)
  set(grown "")
  string(LENGTH "${row}" row_length)
  math(EXPR last_pixel "${row_length} - 1")
  foreach(x RANGE ${last_pixel})
    string(SUBSTRING "${row}" ${x} 1 pixel)
    string(REPEAT "${pixel}" ${SCALE} block)
    string(APPEND grown "${block}")
  endforeach()
  string(REPEAT "    \"${left_pad}${grown}${right_pad}\",\n" ${SCALE} grown_rows)
  string(APPEND body "${grown_rows}")
endforeach()
string(REPEAT "    \"${empty_row}\",\n" ${bottom} bottom_rows)
string(APPEND body "${bottom_rows}")

get_filename_component(sprite_name ${SPRITE} NAME)
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "// Made by the build from ${sprite_name}.
#include \"shell/ship_icon.h\"

const char* ship_icon_xpm[] = {
${body}};
" @ONLY)
