# Word files through File_Cashe beside one fwrite/fread and a plain loop, and the
# directory search beside find(1).
vectkit_add_bench(word_files_bench word_files_bench.cpp)
