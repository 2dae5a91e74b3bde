# Each folder of the tree builds itself from the files it holds, so adding a source, a test file,
# a tool or a benchmark never needs an edit here.

# Component types register themselves from static initialisers, so the layer libraries are linked
# whole: otherwise the linker would drop every object file that nothing names directly. Everyone
# links the tc:: aliases, so each library reaches a link line with one and the same feature.
function(add_layer_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    set(sources "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  add_library(tc_${name}_whole INTERFACE)
  target_link_libraries(tc_${name}_whole INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  add_library(tc::${name} ALIAS tc_${name}_whole)
endfunction()

# Tools, tests and benchmarks link every layer, and the app's core when it exists (its sandbox
# movers are scene types too).
function(link_every_layer target)
  target_link_libraries(${target} PRIVATE tc::autoplay)
  if(TARGET tc::appcore)
    target_link_libraries(${target} PRIVATE tc::appcore)
  endif()
endfunction()

# The folders directly inside `parent`, as full paths.
function(list_subfolders result parent)
  file(GLOB entries LIST_DIRECTORIES true "${parent}/*")
  set(folders "")
  foreach(entry ${entries})
    if(IS_DIRECTORY "${entry}")
      list(APPEND folders "${entry}")
    endif()
  endforeach()
  set(${result} ${folders} PARENT_SCOPE)
endfunction()

# tools/<name>/*.cpp becomes the executable <name>. A tool with more files than its main.cpp keeps
# the rest in the library tool_<name>, which its tests (tests/tools/<name with _ for ->) link too.
function(add_tool_executables folder)
  list_subfolders(tool_dirs "${CMAKE_SOURCE_DIR}/${folder}")
  foreach(dir ${tool_dirs})
    get_filename_component(tool "${dir}" NAME)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    if(NOT sources)
      continue()
    endif()
    set(parts ${sources})
    list(FILTER parts EXCLUDE REGEX "/main\\.cpp$")
    if(parts AND NOT parts STREQUAL sources)
      add_library(tool_${tool} STATIC ${parts})
      link_every_layer(tool_${tool})
      set(sources "${dir}/main.cpp")
    endif()
    add_executable(${tool} ${sources})
    link_every_layer(${tool})
    if(TARGET tool_${tool})
      target_link_libraries(${tool} PRIVATE tool_${tool})
    endif()
    set_target_properties(${tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
  endforeach()
endfunction()

# tests/<layer>/<area>/*.cpp becomes one GoogleTest executable test_<layer>_<area>.
function(add_test_executables folder)
  list_subfolders(layer_dirs "${CMAKE_SOURCE_DIR}/${folder}")
  foreach(layer_dir ${layer_dirs})
    get_filename_component(layer "${layer_dir}" NAME)
    list_subfolders(area_dirs "${layer_dir}")
    foreach(area_dir ${area_dirs})
      get_filename_component(area "${area_dir}" NAME)
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${area_dir}/*.cpp")
      if(NOT sources)
        continue()
      endif()
      set(target test_${layer}_${area})
      add_executable(${target} ${sources})
      link_every_layer(${target})
      string(REPLACE "_" "-" tool "${area}")
      if(layer STREQUAL "tools" AND TARGET tool_${tool})
        target_link_libraries(${target} PRIVATE tool_${tool})
      endif()
      target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
      target_compile_definitions(${target} PRIVATE TC_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
    endforeach()
  endforeach()
endfunction()

# fuzz/<name>.cpp becomes the libFuzzer target fuzz_<name>, built only in a clang build with TC_FUZZ
# (`make fuzz`). A target named after a tool also compiles that tool's sources but its main.cpp.
# Every target is also a dependency of `fuzz_targets`, which builds them all.
function(add_fuzz_executables folder)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  add_custom_target(fuzz_targets)
  foreach(source ${sources})
    get_filename_component(name "${source}" NAME_WE)
    file(GLOB tool_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/${name}/*.cpp")
    list(FILTER tool_sources EXCLUDE REGEX "/main\\.cpp$")
    add_executable(fuzz_${name} "${source}" ${tool_sources})
    link_every_layer(fuzz_${name})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz-bin")
    add_dependencies(fuzz_targets fuzz_${name})
  endforeach()
endfunction()

# bench/*.cpp: each file is one Google Benchmark executable named after it.
function(add_bench_executables folder)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  foreach(source ${sources})
    get_filename_component(name "${source}" NAME_WE)
    add_executable(${name} "${source}")
    link_every_layer(${name})
    target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench-bin")
  endforeach()
endfunction()

# The formatting check runs as a test, so `make test` fails on unformatted code.
function(add_format_check)
  find_program(CLANG_FORMAT clang-format)
  if(CLANG_FORMAT)
    add_test(NAME format_check COMMAND "${CMAKE_SOURCE_DIR}/scripts/format" --check
             WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
  endif()
endfunction()
