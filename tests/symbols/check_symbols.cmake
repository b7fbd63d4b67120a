# cmake -DNM=<nm> -DLIBRARY=<libvectkit.a or .so> -P check_symbols.cmake
# Fails unless every external symbol the library defines is in namespace vectkit.
# What the compiler emits on its own is let through: weak instantiations of the
# standard library's templates (std::, __gnu_cxx::), the personality reference of
# the exception tables, the typeinfo, vtables and guards of our own names, which
# are in vectkit:: once their prefix is taken off, and a sanitizer's indicators of
# our globals.
execute_process(COMMAND "${NM}" -C --defined-only -g "${LIBRARY}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} could not list ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(strays)
set(seen 0)
foreach(line IN LISTS lines)
  # "<address> <kind> <name>"; member headers ("vect_d.cpp.o:") and blank lines skip.
  if(NOT line MATCHES "^[0-9a-f]+ ([A-Za-z]) (.+)$")
    continue()
  endif()
  set(kind "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  math(EXPR seen "${seen} + 1")
  string(REGEX REPLACE "^(typeinfo name for |typeinfo for |vtable for |VTT for |construction vtable for |guard variable for |TLS init function for |TLS wrapper function for |non-virtual thunk to |virtual thunk to )+" "" bare "${name}")
  # A function template's name is printed after its return type.
  if(bare MATCHES "^([^(]*[ *&])?vectkit::")
    continue()
  endif()
  if(kind MATCHES "^[WVuv]$" AND (bare MATCHES "^([^(]*[ *&])?(std|__gnu_cxx)::" OR bare STREQUAL "DW.ref.__gxx_personality_v0"))
    continue()
  endif()
  # AddressSanitizer's indicator of each of our globals carries the global's
  # mangled name, which nm leaves as it is.
  if(bare MATCHES "^__odr_asan\\._ZN7vectkit")
    continue()
  endif()
  list(APPEND strays "  ${kind} ${name}")
endforeach()
if(seen EQUAL 0)
  message(FATAL_ERROR "${NM} listed no symbols of ${LIBRARY}")
endif()
if(strays)
  list(LENGTH strays count)
  list(JOIN strays "\n" text)
  message(FATAL_ERROR "${count} external symbols of ${LIBRARY} are outside namespace vectkit:\n${text}")
endif()
