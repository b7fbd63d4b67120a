# The transform benchmark times our drivers beside FFTW3 doing the same transforms,
# so it needs FFTW even when the library itself does not use it.
find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(FFTW3 IMPORTED_TARGET fftw3)
endif()
if(TARGET PkgConfig::FFTW3)
  vectkit_add_bench(transforms_bench transforms_bench.cpp)
  target_link_libraries(transforms_bench PRIVATE PkgConfig::FFTW3)
else()
  message(STATUS "FFTW3 not found (pkg-config fftw3): transforms_bench is not built")
endif()

# FFTW's side of each pair ends in a plain scaling loop; give it the vectoriser the
# package's passes get, so that the loop does not make FFTW look slower than it is.
if(TARGET transforms_bench AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(transforms_bench PRIVATE $<$<NOT:$<CONFIG:Debug>>:-ftree-vectorize -fvect-cost-model=dynamic>)
endif()
