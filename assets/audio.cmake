# Builds the game's tunes, sound effects, DIGMID instrument patches and sound configuration.
#
# Defines VEXILOR_AUDIO_FILES (every file made here) and the target vexilor_audio.
# Tunes land in ${CMAKE_BINARY_DIR}/assets/music/NAME.mid, effects in
# ${CMAKE_BINARY_DIR}/assets/sounds/NAME.wav, and patches.dat and allegro.cfg beside the
# executable, where Allegro looks for them.

set(VEXILOR_TUNES halt_tune attract_tune second_tune stage_tune)
set(VEXILOR_EFFECTS shot blast capsule bomb laser jingle ship_lost pause)
# Half the mixer's rate: plenty for these effects and half the size in the datafile.
set(VEXILOR_EFFECT_RATE 22050)

find_program(ABC2MIDI_EXECUTABLE abc2midi REQUIRED)
find_program(SOX_EXECUTABLE sox REQUIRED)
find_program(PAT2DAT_EXECUTABLE pat2dat REQUIRED)
set(VEXILOR_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH
  "General MIDI soundfont that the DIGMID patches are taken from")
if(NOT EXISTS ${VEXILOR_SOUNDFONT})
  message(FATAL_ERROR "Soundfont ${VEXILOR_SOUNDFONT} not found (Debian package timgm6mb-soundfont)")
endif()

set(audio_source_dir ${CMAKE_CURRENT_LIST_DIR})
set(audio_script_dir ${audio_source_dir}/sound)

set(tune_files "")
foreach(tune IN LISTS VEXILOR_TUNES)
  set(source ${audio_source_dir}/music/${tune}.abc)
  set(output ${CMAKE_BINARY_DIR}/assets/music/${tune}.mid)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets/music
    COMMAND ${CMAKE_COMMAND} -DABC2MIDI=${ABC2MIDI_EXECUTABLE} -DSOURCE=${source}
      -DOUTPUT=${output} -P ${audio_script_dir}/compile_tune.cmake
    DEPENDS ${source} ${audio_script_dir}/compile_tune.cmake
    COMMENT "Compiling tune ${tune}"
    VERBATIM)
  list(APPEND tune_files ${output})
endforeach()

set(effect_files "")
foreach(effect IN LISTS VEXILOR_EFFECTS)
  set(recipe ${audio_source_dir}/sounds/${effect}.sox)
  set(output ${CMAKE_BINARY_DIR}/assets/sounds/${effect}.wav)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets/sounds
    COMMAND ${CMAKE_COMMAND} -DSOX=${SOX_EXECUTABLE} -DRECIPE=${recipe} -DOUTPUT=${output}
      -DRATE=${VEXILOR_EFFECT_RATE} -P ${audio_script_dir}/render_effect.cmake
    DEPENDS ${recipe} ${audio_script_dir}/render_effect.cmake
    COMMENT "Rendering sound effect ${effect}"
    VERBATIM)
  list(APPEND effect_files ${output})
endforeach()

set(patches_file ${CMAKE_BINARY_DIR}/patches.dat)
add_custom_command(OUTPUT ${patches_file}
  COMMAND ${CMAKE_COMMAND} -DPAT2DAT=${PAT2DAT_EXECUTABLE} -DSOUNDFONT=${VEXILOR_SOUNDFONT}
    -DOUTPUT=${patches_file} "-DTUNES=${tune_files}" -P ${audio_script_dir}/build_patches.cmake
  DEPENDS ${tune_files} ${VEXILOR_SOUNDFONT} ${audio_script_dir}/build_patches.cmake
  COMMENT "Building DIGMID instrument patches"
  VERBATIM)

set(sound_config_file ${CMAKE_BINARY_DIR}/allegro.cfg)
add_custom_command(OUTPUT ${sound_config_file}
  COMMAND ${CMAKE_COMMAND} -E copy ${audio_script_dir}/allegro.cfg ${sound_config_file}
  DEPENDS ${audio_script_dir}/allegro.cfg
  COMMENT "Installing the sound configuration"
  VERBATIM)

set(VEXILOR_AUDIO_FILES ${tune_files} ${effect_files} ${patches_file} ${sound_config_file})
add_custom_target(vexilor_audio DEPENDS ${VEXILOR_AUDIO_FILES})

# How loud each tune's lead is against its other parts, played by Allegro with the built
# patches: cmake --build BUILD --target vexilor_mix_report (about 50 s, needs Xvfb).
add_executable(vexilor-render-tune EXCLUDE_FROM_ALL ${audio_script_dir}/render_tune.cpp)
target_link_libraries(vexilor-render-tune PRIVATE PkgConfig::ALLEGRO vexilor_warnings)
add_custom_target(vexilor_mix_report
  COMMAND bash ${audio_script_dir}/mix_report.sh $<TARGET_FILE:vexilor-render-tune>
    ${CMAKE_BINARY_DIR}
  DEPENDS vexilor-render-tune vexilor_audio
  USES_TERMINAL
  VERBATIM)
