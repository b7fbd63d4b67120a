# Installs the library, its headers (under include/vectkit/), the test
# program and a CMake package so that consumers write find_package(vectkit CONFIG).
include(CMakePackageConfigHelpers)

set(VECTKIT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vectkit)

install(TARGETS vectkit vectkit_demo
  EXPORT vectkit-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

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
