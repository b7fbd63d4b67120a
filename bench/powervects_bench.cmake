vectkit_add_bench(powervects_bench powervects_bench.cpp)
# The plain loops it is measured against get the vectoriser the containers'
# element loops get, so the comparison is loop against loop.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(powervects_bench PRIVATE $<$<NOT:$<CONFIG:Debug>>:-fvect-cost-model=dynamic>)
endif()
