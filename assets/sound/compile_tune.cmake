# Compiles one ABC tune into a MIDI file with abc2midi, failing on any error or warning.
# Called as: cmake -DABC2MIDI=... -DSOURCE=... -DOUTPUT=... -P compile_tune.cmake
cmake_minimum_required(VERSION 3.25)

# abc2midi ends every track this many ticks after its last note, which would put a hiccup
# into every loop of a looped tune.
set(ABC2MIDI_TAIL_TICKS 26)

function(fail message)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${SOURCE}: ${message}")
endfunction()

function(byte_at hex offset result)
  math(EXPR at "${offset} * 2")
  string(SUBSTRING "${hex}" ${at} 2 byte)
  math(EXPR value "0x${byte}")
  set(${result} ${value} PARENT_SCOPE)
endfunction()

# Overwrites bytes of OUTPUT in place; printf turns the \x escapes into the bytes.
function(write_bytes offset escapes)
  execute_process(COMMAND printf "${escapes}"
    COMMAND dd of=${OUTPUT} bs=1 seek=${offset} conv=notrunc status=none
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("could not rewrite ${OUTPUT}")
  endif()
endfunction()

# Moves the end-of-track event of the track ending at track_end back by the tail, keeping
# the byte count of its delta time so that no chunk length changes.
function(trim_track_tail hex track_end)
  math(EXPR marker "${track_end} - 3")
  math(EXPR at "${marker} * 2")
  string(SUBSTRING "${hex}" ${at} 6 end_event)
  if(NOT end_event STREQUAL "ff2f00")
    fail("a track does not end with an end-of-track event")
  endif()
  # The delta time before it: its last byte is below 128, the bytes before that are not.
  math(EXPR last "${marker} - 1")
  set(first ${last})
  math(EXPR previous "${first} - 1")
  byte_at("${hex}" ${previous} byte)
  while(byte GREATER_EQUAL 128)
    set(first ${previous})
    math(EXPR previous "${first} - 1")
    byte_at("${hex}" ${previous} byte)
  endwhile()
  set(delta 0)
  foreach(position RANGE ${first} ${last})
    byte_at("${hex}" ${position} byte)
    math(EXPR delta "(${delta} << 7) | (${byte} & 127)")
  endforeach()
  math(EXPR delta "${delta} - ${ABC2MIDI_TAIL_TICKS}")
  if(delta LESS 0)
    fail("a track ends sooner than abc2midi's usual tail")
  endif()
  set(escapes "")
  foreach(position RANGE ${first} ${last})
    math(EXPR shift "(${last} - ${position}) * 7")
    math(EXPR byte "(${delta} >> ${shift}) & 127")
    if(position LESS last)
      math(EXPR byte "${byte} | 128")
    endif()
    math(EXPR byte "${byte}" OUTPUT_FORMAT HEXADECIMAL)
    string(REPLACE "0x" "\\x" byte "${byte}")
    string(APPEND escapes "${byte}")
  endforeach()
  write_bytes(${first} "${escapes}")
endfunction()

execute_process(COMMAND ${ABC2MIDI} ${SOURCE} -o ${OUTPUT}
  RESULT_VARIABLE status OUTPUT_VARIABLE messages ERROR_VARIABLE messages)
# abc2midi exits 0 after syntax errors and still writes a file, so its messages decide.
if(NOT status EQUAL 0 OR messages MATCHES "[Ee]rror|[Ww]arning" OR NOT EXISTS ${OUTPUT})
  fail("abc2midi reported problems:\n${messages}")
endif()

file(READ ${OUTPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR file_length "${hex_length} / 2")
set(chunk 14)
while(chunk LESS file_length)
  math(EXPR at "(${chunk} + 4) * 2")
  string(SUBSTRING "${hex}" ${at} 8 chunk_length)
  math(EXPR track_end "${chunk} + 8 + 0x${chunk_length}")
  trim_track_tail("${hex}" ${track_end})
  set(chunk ${track_end})
endwhile()
