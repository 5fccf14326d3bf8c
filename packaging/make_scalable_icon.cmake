# Draws the scalable desktop icon from the ship sprite: an SVG square as wide as the ship, the
# ship centred in it, each run of same-coloured pixels of a row one rectangle.
#
# Called with -DSPRITE=file.xpm -DOUTPUT=file.svg.

file(STRINGS ${SPRITE} quoted REGEX "^\"")
list(TRANSFORM quoted REPLACE "^\"([^\"]*)\".*" "\\1")
list(POP_FRONT quoted header)
string(REPLACE " " ";" header "${header}")
list(GET header 0 width)
list(GET header 1 height)
list(GET header 2 colours)
list(GET header 3 chars_per_pixel)
if(NOT chars_per_pixel EQUAL 1)
  message(FATAL_ERROR "${SPRITE}: one character a pixel is all this recipe reads")
endif()

# The colour of each character, "None" for a transparent one.
foreach(index RANGE 1 ${colours})
  list(POP_FRONT quoted entry)
  string(SUBSTRING "${entry}" 0 1 char)
  if(NOT entry MATCHES "^. c (None|#[0-9A-Fa-f]+)")
    message(FATAL_ERROR "${SPRITE}: a colour this recipe cannot read: ${entry}")
  endif()
  set(colour_${char} ${CMAKE_MATCH_1})
endforeach()

math(EXPR top "(${width} - ${height}) / 2")
set(rects "")
set(y ${top})
foreach(row IN LISTS quoted)
  set(run_start 0)
  set(run_colour "")
  # One past the end closes the last run of the row.
  foreach(x RANGE 0 ${width})
    set(pixel_colour None)
    if(x LESS width)
      string(SUBSTRING "${row}" ${x} 1 char)
      set(pixel_colour ${colour_${char}})
    endif()
    if(NOT pixel_colour STREQUAL run_colour)
      if(NOT run_colour STREQUAL "" AND NOT run_colour STREQUAL "None")
        math(EXPR run_width "${x} - ${run_start}")
        string(APPEND rects "  <rect x=\"${run_start}\" y=\"${y}\" width=\"${run_width}\" "
          "height=\"1\" fill=\"${run_colour}\"/>\n")
      endif()
      set(run_start ${x})
      set(run_colour ${pixel_colour})
    endif()
  endforeach()
  math(EXPR y "${y} + 1")
endforeach()

file(WRITE ${OUTPUT} "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"${width}\" height=\"${width}\" "
  "viewBox=\"0 0 ${width} ${width}\" shape-rendering=\"crispEdges\">\n${rects}</svg>\n")
