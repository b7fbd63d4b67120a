# The any-length DCT's peers. dct_peer is the entry point bench/dct_scipy.py
# loads with ctypes to time our dct against scipy's; a module, not a benchmark
# program.
add_library(dct_peer MODULE dct_peer.cpp)
target_link_libraries(dct_peer PRIVATE vectkit)
vectkit_set_warnings(dct_peer)

# dct_sweep_bench times dct against FFTW's REDFT10 / REDFT01 at every length of a
# range, so like transforms_bench it needs FFTW even when the library does not.
if(NOT TARGET PkgConfig::FFTW3)
  find_package(PkgConfig)
  if(PkgConfig_FOUND)
    pkg_check_modules(FFTW3 IMPORTED_TARGET fftw3)
  endif()
endif()
if(TARGET PkgConfig::FFTW3)
  vectkit_add_bench(dct_sweep_bench dct_sweep_bench.cpp)
  target_link_libraries(dct_sweep_bench PRIVATE PkgConfig::FFTW3)
  # FFTW's side ends in the same plain scaling loop as in transforms_bench, with
  # the same vectoriser settings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(dct_sweep_bench PRIVATE $<$<NOT:$<CONFIG:Debug>>:-ftree-vectorize -fvect-cost-model=dynamic>)
  endif()
else()
  message(STATUS "FFTW3 not found (pkg-config fftw3): dct_sweep_bench is not built")
endif()
