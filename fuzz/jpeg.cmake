# The JPEG loader's fuzz target: its corpus is replayed by an ordinary test on
# every build; the libFuzzer binary is built only with clang and
# -DSIRVELA_FUZZ=ON, in a build of its own:
#   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DSIRVELA_FUZZ=ON
#   cmake --build build-fuzz --target fuzz_jpeg
#   build-fuzz/bin/fuzz_jpeg fuzz/corpus/jpeg -max_total_time=60
sirvela_test(fuzz_jpeg_replay_test fuzz/jpeg_fuzz.cc fuzz/jpeg_replay_test.cc
  LIBS sirvela_platform)
target_compile_definitions(fuzz_jpeg_replay_test PRIVATE
  SIRVELA_FUZZ_CORPUS="${CMAKE_SOURCE_DIR}/fuzz/corpus")
if(SIRVELA_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(fuzz_jpeg fuzz/jpeg_fuzz.cc)
  target_compile_definitions(fuzz_jpeg PRIVATE SIRVELA_FUZZ_ENTRY)
  target_link_options(fuzz_jpeg PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_jpeg PRIVATE sirvela_platform)
endif()
