# cmake -DPKG_CONFIG=... -DPC_DIR=... -DCXX=... -DFLAGS=... -DSOURCE=... -DOUTPUT=...
#       -P pkg_config_build.cmake
# Builds and runs the consumer as a Make user would: the compiler, the source and
# what `pkg-config --cflags --libs vectkit` prints for the installed tree, nothing
# else (FLAGS carries only the flags of the build under test, such as sanitizers).
set(ENV{PKG_CONFIG_PATH} "${PC_DIR}")
execute_process(COMMAND "${PKG_CONFIG}" --cflags --libs vectkit
  OUTPUT_VARIABLE pc_flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pkg-config does not find vectkit in ${PC_DIR}")
endif()
message(STATUS "pkg-config --cflags --libs vectkit: ${pc_flags}")
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(build_flags UNIX_COMMAND "${FLAGS}")
execute_process(COMMAND "${CXX}" -std=c++17 ${build_flags} "${SOURCE}" ${pc_flags} -o "${OUTPUT}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the consumer does not build with the pkg-config flags")
endif()
execute_process(COMMAND "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the consumer built with the pkg-config flags fails: ${result}")
endif()
