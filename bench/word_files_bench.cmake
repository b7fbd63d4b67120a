# Word files through File_Cashe beside one fwrite/fread and a plain loop, and the
# directory search beside find(1).
vectkit_add_bench(word_files_bench word_files_bench.cpp)
# Both sides' encoding loops are a few dozen bytes: where the link happens to place
# them against the 64-byte fetch lines moved the plain loop by half its time from
# one build to the next, with its code unchanged. Aligned loop heads keep the
# comparison about the loops.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(word_files_bench PRIVATE $<$<NOT:$<CONFIG:Debug>>:-falign-loops=64>)
endif()
