# The any-length DCT's peers. dct_peer is the entry point bench/dct_scipy.py
# loads with ctypes to time our dct against scipy's; a module, not a benchmark
# program.
add_library(dct_peer MODULE dct_peer.cpp)
target_link_libraries(dct_peer PRIVATE vectkit)
vectkit_set_warnings(dct_peer)
