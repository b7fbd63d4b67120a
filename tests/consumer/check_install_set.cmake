# cmake -DPREFIX=<prefix> -DLIBDIR=lib -DBINDIR=bin -DINCLUDEDIR=include -DDOCDIR=<dir>
#       -P check_install_set.cmake
# The install holds the library, its headers with the generated version header, the
# CMake package, vectkit.pc and the licence; a program in bin/ is one meant for
# users, named vectkit-..., and nothing else lands in the prefix.
set(required
  ${INCLUDEDIR}/vectkit/vectkit.h
  ${INCLUDEDIR}/vectkit/version.h
  ${LIBDIR}/cmake/vectkit/vectkit-config.cmake
  ${LIBDIR}/cmake/vectkit/vectkit-config-version.cmake
  ${LIBDIR}/cmake/vectkit/vectkit-targets.cmake
  ${LIBDIR}/pkgconfig/vectkit.pc
  ${DOCDIR}/LICENSE)
foreach(path IN LISTS required)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "the install lacks ${path}")
  endif()
endforeach()
file(GLOB libraries "${PREFIX}/${LIBDIR}/libvectkit.*")
if(NOT libraries)
  message(FATAL_ERROR "the install lacks the library in ${LIBDIR}")
endif()

file(GLOB_RECURSE found RELATIVE "${PREFIX}" "${PREFIX}/*")
set(strays)
foreach(path IN LISTS found)
  if(path MATCHES "^${INCLUDEDIR}/vectkit/.+\\.h$"
     OR path MATCHES "^${LIBDIR}/libvectkit\\."
     OR path MATCHES "^${LIBDIR}/cmake/vectkit/vectkit-[a-z-]+\\.cmake$"
     OR path STREQUAL "${LIBDIR}/pkgconfig/vectkit.pc"
     OR path STREQUAL "${DOCDIR}/LICENSE"
     OR path MATCHES "^${BINDIR}/vectkit-[a-z0-9-]+$")
    continue()
  endif()
  list(APPEND strays "${path}")
endforeach()
if(strays)
  list(JOIN strays "\n  " text)
  message(FATAL_ERROR "the install holds what users do not need:\n  ${text}")
endif()
