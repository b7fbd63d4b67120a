# cmake -DCXX=<compiler> -DSOURCE_DIR=<tree> -DBINARY_DIR=<build> -DWORK=<dir> -P check_cxx14.cmake
# Compiles the umbrella header as C++14 and expects exactly one error, the one that
# says which standard vectkit needs.
file(WRITE ${WORK}/umbrella_cxx14.cpp "#include <vectkit/vectkit.h>\n")
execute_process(COMMAND ${CXX} -std=c++14 -fsyntax-only -I${SOURCE_DIR} -I${BINARY_DIR}
                        ${WORK}/umbrella_cxx14.cpp
  RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the umbrella header compiled as C++14")
endif()
string(REGEX MATCHALL "error:" errors "${err}")
list(LENGTH errors count)
if(NOT count EQUAL 1 OR NOT err MATCHES "vectkit needs C\\+\\+17 or later")
  message(FATAL_ERROR "expected the one C++17 error, got ${count} errors:\n${err}")
endif()
