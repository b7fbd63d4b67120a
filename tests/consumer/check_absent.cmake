# cmake -DFILES=<path;path> -P check_absent.cmake: fails if any of the paths exists.
foreach(path IN LISTS FILES)
  if(EXISTS "${path}")
    message(FATAL_ERROR "${path} was built or installed, and should not have been")
  endif()
endforeach()
