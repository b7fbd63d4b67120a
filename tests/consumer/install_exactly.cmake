# cmake -DBUILD=<tree> -DPREFIX=<folder> -DEXPECTED=<paths> -P install_exactly.cmake
# Installs the tree into a fresh PREFIX and fails unless the prefix then holds
# exactly the EXPECTED files and folders (paths relative to PREFIX, any order).
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install of ${BUILD} failed: ${result}")
endif()
file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT found)
set(expected ${EXPECTED})
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "installed: [${found}]\nexpected:  [${expected}]")
endif()
