# cmake -DNM=<nm> -DLIBRARY=<libvectkit.a or .so> -P check_symbols.cmake
# Fails unless every external symbol the library defines is in namespace vectkit.
# The symbols are judged by their mangled names, which say the namespace in a fixed
# place whatever the demangled form prints before it (a return type, a decltype),
# and reported as `nm -C` prints them. What the compiler emits on its own is let
# through: weak instantiations of the standard library's templates and inline
# functions (std::, __gnu_cxx::, placement new and delete), the personality reference of the
# exception tables, the forced-unwind one of std::jthread's waits and those of the
# standard exceptions a reader catches (std::bad_alloc), the
# typeinfo and vtables of standard classes that a shared_ptr or a
# condition_variable_any brings, and a sanitizer's indicators of our globals. The typeinfo,
# vtables, guards and thunks of our own names carry vectkit in their mangled name.
execute_process(COMMAND "${NM}" --defined-only -g "${LIBRARY}"
  OUTPUT_VARIABLE mangled_listing RESULT_VARIABLE result)
execute_process(COMMAND "${NM}" -C --defined-only -g "${LIBRARY}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE result_c)
if(NOT result EQUAL 0 OR NOT result_c EQUAL 0)
  message(FATAL_ERROR "${NM} could not list ${LIBRARY}")
endif()
# One entry a symbol, in the same order in both listings.
macro(symbol_lines text out)
  string(REPLACE ";" "\\;" _text "${text}")
  string(REPLACE "\n" ";" _lines "${_text}")
  set(${out})
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^[0-9a-f]+ [A-Za-z] ")
      list(APPEND ${out} "${_line}")
    endif()
  endforeach()
endmacro()
symbol_lines("${mangled_listing}" mangled)
symbol_lines("${listing}" demangled)
list(LENGTH mangled count)
list(LENGTH demangled count_c)
if(count EQUAL 0 OR NOT count EQUAL count_c)
  message(FATAL_ERROR "${NM} listed ${count} symbols of ${LIBRARY} (${count_c} demangled)")
endif()

# _ZZ starts a name local to a function (a static in an inline function); S[absiod]
# are the short forms of std::allocator, std::basic_string and the streams.
set(ours "^_ZZ?(T[ISVTHW]|GV|Th[n0-9_]*|Tv[n0-9_]*|Tc[hv0-9n_]*)?N?[KVRO]*7vectkit")
set(compilers "^_Z(Z|T[ISV])?(N[KVRO]*)?(St|S[absiod]|9__gnu_cxx)|^_Zn[wa]mPv$|^_Zd[la]PvS_$|^DW\\.ref\\.(__gxx_personality_v0|_ZTIN10__cxxabiv115__forced_unwindE|_ZTISt[0-9]+[A-Za-z_]+)$")
set(strays)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET mangled ${i} line)
  string(REGEX MATCH "^[0-9a-f]+ ([A-Za-z]) (.*)$" _ "${line}")
  set(kind "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  if(name MATCHES "${ours}" OR name MATCHES "^__odr_asan\\._Z(N[KVRO]*)?7vectkit")
    continue()
  endif()
  if(kind MATCHES "^[WVuv]$" AND name MATCHES "${compilers}")
    continue()
  endif()
  list(GET demangled ${i} shown)
  string(REGEX REPLACE "^[0-9a-f]+ " "" shown "${shown}")
  list(APPEND strays "  ${shown}")
endforeach()
if(strays)
  list(LENGTH strays count)
  list(JOIN strays "\n" text)
  message(FATAL_ERROR "${count} external symbols of ${LIBRARY} are outside namespace vectkit:\n${text}")
endif()
