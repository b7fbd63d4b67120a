# The linear algebra benchmark sets Vects_d's operations beside plain loops over a
# flat array and beside OpenBLAS (dgetrf + dgetri, dsyrk, dgemm) or, without it,
# LAPACK's dgetrf + dgetri; without either that part is left out.
vectkit_add_bench(linalg_bench linalg_bench.cpp)
# The literal/ elimination is the tests' reference, shared from tests/.
target_include_directories(linalg_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
# OpenBLAS (Debian libopenblas-dev) is the peer that counts: linked here only,
# never into the library. It defines the LAPACK names too, so reference LAPACK is
# looked for only without it.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(OPENBLAS QUIET IMPORTED_TARGET openblas)
endif()
if(OPENBLAS_FOUND)
  target_compile_definitions(linalg_bench PRIVATE VECTKIT_BENCH_OPENBLAS)
  target_link_libraries(linalg_bench PRIVATE PkgConfig::OPENBLAS)
else()
  find_package(LAPACK QUIET)
  if(LAPACK_FOUND)
    target_compile_definitions(linalg_bench PRIVATE VECTKIT_BENCH_LAPACK)
    target_link_libraries(linalg_bench PRIVATE ${LAPACK_LIBRARIES})
  else()
    message(STATUS "Neither OpenBLAS nor LAPACK found: linalg_bench runs without its peer benchmarks")
  endif()
endif()

# The flat loops get the settings of vects_d_linalg.cpp they are set beside (the
# vectoriser's cost model, loops aligned to 64 bytes), so that a difference in
# time is the row views', not the flags' or the code's placement.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(linalg_bench PRIVATE $<$<NOT:$<CONFIG:Debug>>:-fvect-cost-model=dynamic -falign-loops=64>)
endif()
