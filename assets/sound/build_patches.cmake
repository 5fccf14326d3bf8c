# Builds patches.dat, the DIGMID instrument set, from a General MIDI soundfont with pat2dat,
# keeping only the instruments that the game's tunes use.
# Called as: cmake -DPAT2DAT=... -DSOUNDFONT=... -DOUTPUT=... "-DTUNES=a.mid;b.mid" -P build_patches.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${PAT2DAT} -o ${OUTPUT} ${SOUNDFONT} ${TUNES}
  INPUT_FILE /dev/null RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0 OR NOT EXISTS ${OUTPUT})
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "pat2dat failed:\n${log}")
endif()

# pat2dat writes the time of the run into the index it stores; a fixed text of the same
# length in its place keeps the file identical from build to build.
file(READ ${OUTPUT} contents HEX)
string(HEX "# Date: " date_label)
string(FIND "${contents}" "${date_label}" label_at)
math(EXPR odd "${label_at} % 2")
if(label_at LESS 0 OR odd)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "pat2dat output has no date line to fix:\n${log}")
endif()
math(EXPR date_at "${label_at} / 2 + 8")
set(fixed_date ${OUTPUT}.date)
file(WRITE ${fixed_date} "(fixed for reproducible)")
execute_process(COMMAND dd of=${OUTPUT} bs=1 seek=${date_at} conv=notrunc status=none
  INPUT_FILE ${fixed_date} RESULT_VARIABLE status)
file(REMOVE ${fixed_date})
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "could not fix the date in ${OUTPUT}")
endif()
