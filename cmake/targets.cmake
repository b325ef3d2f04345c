# tazmir_layer(<name> [USES <library>...])
#
# The static library tazmir_<name>, made of every .cpp file in and below the current folder.
function(tazmir_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" USES)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  if(sources)
    add_library(tazmir_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(tazmir_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(tazmir_${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tazmir_${name} ${scope} ${arg_USES})
endfunction()

# tazmir_test(<layer> [THREADED] [USES <library>...])
#
# The test program <layer>_test, made of every .cpp file in and below the current folder, with its
# cases labelled <layer>. Only THREADED programs are built and run under ThreadSanitizer.
function(tazmir_test layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg THREADED "" USES)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  add_executable(${layer}_test ${sources})
  target_link_libraries(${layer}_test PRIVATE tazmir_${layer} ${arg_USES} test_support
                                              GTest::gmock_main)
  if(TAZMIR_SANITIZE STREQUAL "thread" AND NOT arg_THREADED)
    set_target_properties(${layer}_test PROPERTIES EXCLUDE_FROM_ALL ON)
  else()
    gtest_discover_tests(${layer}_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         NO_PRETTY_VALUES PROPERTIES LABELS ${layer})
  endif()
endfunction()

# tazmir_benchmark(<name> <library>...)
#
# The program bench_<name>, from <name>.cpp, for bench/<name>.py to run.
function(tazmir_benchmark name)
  add_executable(bench_${name} EXCLUDE_FROM_ALL ${name}.cpp)
  target_link_libraries(bench_${name} PRIVATE ${ARGN})
  add_dependencies(benchmarks bench_${name})
endfunction()

# tazmir_fuzzer(<name> <library>...)
#
# The libFuzzer program fuzz_<name>, from <name>.cpp.
function(tazmir_fuzzer name)
  add_executable(fuzz_${name} ${name}.cpp)
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()
