# cmake -DBUILD=<tree> -DPREFIX=<folder> -P fresh_install.cmake
# Installs the tree into PREFIX emptied first, so that the prefix holds exactly what
# this install puts there.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install of ${BUILD} failed: ${result}")
endif()
