# cmake -DSONOGRAM=... -DTONES=... -DWORK=dir -P two_tones_test.cmake
# A two-tone WAV through the example with the default settings and with options,
# its peaks checked in the text file each time; the same tones in 8-bit PCM; a
# loud second and a quiet one, whose picture must keep the quiet one dark; then
# inputs the example must refuse with a clear message and no output.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  INPUT_FILE /dev/null)
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run(${TONES} write tones.wav)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "writing tones.wav failed: ${err}")
endif()
run(${SONOGRAM} tones.wav out/tones)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sonogram failed (${rc}): ${out}${err}")
endif()
run(${TONES} check out/tones.txt)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}")
endif()
message(STATUS "${out}")

# The image: binary PGM header with 30 columns (frames) and 511 rows (values).
file(READ ${WORK}/out/tones.pgm head LIMIT 14)
string(ASCII 10 lf)
if(NOT head STREQUAL "P5${lf}30 511${lf}255${lf}")
  message(FATAL_ERROR "unexpected PGM header: ${head}")
endif()
file(SIZE ${WORK}/out/tones.pgm size)
if(NOT size EQUAL 15344)  # 14 header bytes + 30 x 511 pixels
  message(FATAL_ERROR "PGM of ${size} bytes")
endif()

# Options through the parameter table: half the frame, half the hop. The tones
# fall on bins 64 and 160 of 256, again whole multiples of 4.
run(${SONOGRAM} -dim 256 tones.wav out/half -hop 128)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sonogram -dim 256 -hop 128 failed (${rc}): ${out}${err}")
endif()
file(READ ${WORK}/out/half.txt text LIMIT 200)
if(NOT text MATCHES "# -dim\t 256\n# -hop\t 128\n# -floor\t -20\n#\\[255\\]\\[61\\]\n")
  message(FATAL_ERROR "header of out/half.txt: ${text}")
endif()
run(${TONES} check out/half.txt)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}")
endif()
message(STATUS "${out}")

run(${SONOGRAM} -dim 1 tones.wav out/bad)
if(rc EQUAL 0 OR NOT err MATCHES "dim must be 2 or more")
  message(FATAL_ERROR "-dim 1: status ${rc}, ${err}")
endif()

run(${TONES} write8 eight.wav)
run(${SONOGRAM} eight.wav out/eight)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "8-bit file failed (${rc}): ${out}${err}")
endif()
run(${TONES} check out/eight.txt)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "8-bit file: ${err}")
endif()

run(${TONES} write_quiet quiet.wav)
run(${SONOGRAM} quiet.wav out/quiet)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "quiet.wav failed (${rc}): ${out}${err}")
endif()
run(${TONES} check_quiet out/quiet.pgm)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}")
endif()
message(STATUS "${out}")

# A text file that cannot be opened (a folder holds its name) or written (a full
# device) fails the run, although the image beside it is written.
file(MAKE_DIRECTORY ${WORK}/out/blocked.txt)
file(CREATE_LINK /dev/full ${WORK}/out/full.txt SYMBOLIC)
foreach(stem blocked full)
  run(${SONOGRAM} tones.wav out/${stem})
  if(rc EQUAL 0 OR NOT err MATCHES "not written: out/${stem}.txt\n" OR out MATCHES "${stem}.txt")
    message(FATAL_ERROR "unwritable out/${stem}.txt: status ${rc}, ${out}${err}")
  endif()
  if(NOT EXISTS ${WORK}/out/${stem}.pgm)
    message(FATAL_ERROR "the image was not written beside the unwritable out/${stem}.txt")
  endif()
endforeach()

# /dev/zero is refused at its first 12 bytes (it was once read whole into memory).
foreach(input /dev/zero missing.wav)
  run(${SONOGRAM} ${input} out/refused)
  if(rc EQUAL 0 OR NOT err MATCHES "\\[${input}\\]::\\[(not a RIFF WAVE file|cannot be opened)")
    message(FATAL_ERROR "${input}: status ${rc}, ${err}")
  endif()
  if(EXISTS ${WORK}/out/refused.txt OR EXISTS ${WORK}/out/refused.pgm)
    message(FATAL_ERROR "an output was written for the refused ${input}")
  endif()
endforeach()
