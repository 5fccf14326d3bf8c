# Renders one sound-effect recipe (assets/sounds/NAME.sox) into a 16-bit mono WAV with sox.
#
# Recipe lines, '#' starts a comment line:
#   layer START EFFECTS...  sox effects rendered from silence, delayed by START seconds
#   master EFFECTS...       sox effects run over the mix of all layers
# The finished effect must begin and end at silence (see the end of this file).
# Called as: cmake -DSOX=... -DRECIPE=... -DOUTPUT=... -DRATE=... -P render_effect.cmake
cmake_minimum_required(VERSION 3.25)

# sox only warns about clipping and bad arguments, so any warning fails the build.
function(run_sox)
  execute_process(COMMAND ${SOX} ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR errors MATCHES "WARN|FAIL")
    file(REMOVE ${OUTPUT})
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${RECIPE}: sox ${command}\nfailed:\n${errors}")
  endif()
endfunction()

set(work_dir ${OUTPUT}.layers)
file(REMOVE_RECURSE ${work_dir})
file(MAKE_DIRECTORY ${work_dir})

file(STRINGS ${RECIPE} lines)
set(mix_inputs "")
set(master_effects "")
set(layer_count 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  elseif(line MATCHES "^layer +([0-9.]+) +(.+)$")
    set(start ${CMAKE_MATCH_1})
    separate_arguments(effects UNIX_COMMAND "${CMAKE_MATCH_2}")
    set(layer ${work_dir}/${layer_count}.wav)
    # -R keeps noise and dither repeatable; a float layer keeps the mix exact.
    run_sox(-R -r ${RATE} -n -c 1 -b 32 -e floating-point ${layer} ${effects} pad ${start})
    list(APPEND mix_inputs ${layer})
    math(EXPR layer_count "${layer_count} + 1")
  elseif(line MATCHES "^master +(.+)$")
    separate_arguments(master_effects UNIX_COMMAND "${CMAKE_MATCH_1}")
  else()
    message(FATAL_ERROR "${RECIPE}: cannot read line: ${line}")
  endif()
endforeach()

if(layer_count EQUAL 0)
  message(FATAL_ERROR "${RECIPE}: no layer")
elseif(layer_count GREATER 1)
  # sox scales each of n mixed layers by 1/n, so the sum cannot clip.
  list(PREPEND mix_inputs -m)
endif()
run_sox(-R ${mix_inputs} -r ${RATE} -c 1 -b 16 -e signed-integer ${OUTPUT} ${master_effects})
file(REMOVE_RECURSE ${work_dir})

# An effect that does not begin and end at silence clicks every time it starts or is stopped.
# Measured on the finished file, since the master chain can move the ends off zero by itself.
set(EDGE_SECONDS 0.001)
set(EDGE_LIMIT_DB -40)  # 1 % of full scale

# Peak level in dB of the first (or, reversed, the last) EDGE_SECONDS of OUTPUT.
function(edge_peak_db result)
  execute_process(COMMAND ${SOX} ${OUTPUT} -n ${ARGN} trim 0 ${EDGE_SECONDS} stats
    RESULT_VARIABLE status ERROR_VARIABLE report)
  if(NOT status EQUAL 0 OR NOT report MATCHES "Pk lev dB +([-0-9.a-z]+)")
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${RECIPE}: could not measure the ends of ${OUTPUT}:\n${report}")
  endif()
  set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

edge_peak_db(first_db)
edge_peak_db(last_db reverse)
foreach(edge first last)
  if(NOT ${edge}_db STREQUAL "-inf" AND ${edge}_db GREATER EDGE_LIMIT_DB)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${RECIPE}: the ${edge} millisecond peaks at ${${edge}_db} dB of full "
      "scale, above ${EDGE_LIMIT_DB} dB (1 %): the effect would click")
  endif()
endforeach()
