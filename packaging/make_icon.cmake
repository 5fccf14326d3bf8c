# Draws a desktop icon from the ship sprite: each pixel grown to a SCALE x SCALE block (or, with
# SCALE 0, every second pixel of every second row kept, for icons smaller than the ship), the
# ship centred on a transparent SIZE x SIZE square, written as a PNG with alpha.
#
# Called with -DSPRITE=file.xpm -DSIZE=n -DSCALE=n -DOUTPUT=file.png -DWORK_DIR=dir and the
# netpbm programs as -DXPMTOPPM= -DPAMENLARGE= -DPAMSCALE= -DPNMPAD= -DPNMTOPNG=.

get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${WORK_DIR} ${output_dir})
set(colour ${WORK_DIR}/colour.ppm)
set(mask ${WORK_DIR}/mask.pbm)
set(mask_square ${WORK_DIR}/mask-square.pbm)
set(square -black -width=${SIZE} -height=${SIZE})
# Sampled, not mixed, so the mask stays all or nothing and the colours stay the sprite's.
if(SCALE EQUAL 0)
  set(resize ${PAMSCALE} -nomix -xscale=0.5 -yscale=0.5)
else()
  set(resize ${PAMENLARGE} ${SCALE})
endif()

execute_process(
  COMMAND ${XPMTOPPM} --alphaout=${mask} ${SPRITE}
  COMMAND ${resize}
  COMMAND ${PNMPAD} ${square}
  OUTPUT_FILE ${colour}
  COMMAND_ERROR_IS_FATAL ANY)
# Black is transparent in the mask, so the padding is too.
execute_process(
  COMMAND ${resize} ${mask}
  COMMAND ${PNMPAD} ${square}
  OUTPUT_FILE ${mask_square}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${PNMTOPNG} -alpha=${mask_square} -compression=9 ${colour}
  OUTPUT_FILE ${OUTPUT}
  COMMAND_ERROR_IS_FATAL ANY)
