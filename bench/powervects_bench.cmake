vectkit_add_bench(powervects_bench powervects_bench.cpp)
# The plain loops it is measured against get the vectoriser the containers'
# element loops get, so the comparison is loop against loop.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(powervects_bench PRIVATE $<$<NOT:$<CONFIG:Debug>>:-fvect-cost-model=dynamic>)
endif()

# The pipeline's entry points for bench/pipeline_numpy.py (ctypes); a module, not
# a benchmark program.
add_library(pipeline_peer MODULE pipeline_peer.cpp)
target_link_libraries(pipeline_peer PRIVATE vectkit)
vectkit_set_warnings(pipeline_peer)
