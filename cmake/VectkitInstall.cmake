# Installs the library, its headers (under include/vectkit/), a CMake package so
# that consumers write find_package(vectkit CONFIG), a pkg-config file and the
# licence. Programs meant for users install under a vectkit- name from their own
# folders; the console test program only with VECTKIT_INSTALL_DEMO.
include(CMakePackageConfigHelpers)

set(VECTKIT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vectkit)

install(TARGETS vectkit
  EXPORT vectkit-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILE_SET generated_headers DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT vectkit-targets
  NAMESPACE vectkit::
  DESTINATION ${VECTKIT_CMAKE_DIR})

configure_package_config_file(
  ${PROJECT_SOURCE_DIR}/cmake/vectkit-config.cmake.in
  ${PROJECT_BINARY_DIR}/vectkit-config.cmake
  INSTALL_DESTINATION ${VECTKIT_CMAKE_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/vectkit-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/vectkit-config.cmake
  ${PROJECT_BINARY_DIR}/vectkit-config-version.cmake
  DESTINATION ${VECTKIT_CMAKE_DIR})

# vectkit.pc for pkg-config users (Make, Meson). It finds its prefix from where it
# lies (${pcfiledir}), so an install with `cmake --install --prefix` into another
# folder than the configured one stays usable.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(VECTKIT_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH pc_to_prefix "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
  set(VECTKIT_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(VECTKIT_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(VECTKIT_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
# On the FFTW backend the library needs libfftw3. A shared library records it
# itself; a static one leaves it to the program's link, so there it is a public
# requirement and `pkg-config --libs vectkit` names it without --static.
# libsndfile, in a build that reads through it, the same way.
set(vectkit_pc_modules)
if(VECTKIT_FFTW)
  list(APPEND vectkit_pc_modules fftw3)
endif()
if(VECTKIT_SNDFILE)
  list(APPEND vectkit_pc_modules sndfile)
endif()
list(JOIN vectkit_pc_modules " " vectkit_pc_modules)
if(vectkit_pc_modules AND BUILD_SHARED_LIBS)
  set(VECTKIT_PC_REQUIRES "Requires.private: ${vectkit_pc_modules}")
elseif(vectkit_pc_modules)
  set(VECTKIT_PC_REQUIRES "Requires: ${vectkit_pc_modules}")
else()
  set(VECTKIT_PC_REQUIRES "")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/vectkit.pc.in ${PROJECT_BINARY_DIR}/vectkit.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vectkit.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vectkit)

if(VECTKIT_INSTALL_DEMO)
  install(TARGETS vectkit_demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
