# One warning set for the library, the program, the tests and the benchmarks.
function(vectkit_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wcast-qual -Wundef
    -Wconversion -Wsign-conversion -Wold-style-cast -Wmissing-declarations)
  if(VECTKIT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
