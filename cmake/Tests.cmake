enable_testing()
if(CMAKE_CROSSCOMPILING)
  include(${CMAKE_SOURCE_DIR}/cmake/WindowsTests.cmake)
endif()
find_package(GTest REQUIRED)
include(GoogleTest)

# The test sources of one folder; a folder with none is a mistake, never a
# test program quietly left out.
function(numora_test_sources var folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${folder}/ holds no test sources")
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# The ctest labels of a test program's cases: its layer, and on the Windows
# build "windows" too, so that `ctest -L ui` picks one layer on either.
function(numora_test_labels var layer)
  if(CMAKE_CROSSCOMPILING)
    set(${var} "${layer};windows" PARENT_SCOPE)
  else()
    set(${var} "${layer}" PARENT_SCOPE)
  endif()
endfunction()

# Production code stands apart from the tests: nothing under the program's
# and the library's folders includes a file of tests/.
add_test(NAME Layers.ProductionIncludesNoTestCode
         COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
numora_test_labels(labels unit)
set_tests_properties(Layers.ProductionIncludesNoTestCode PROPERTIES LABELS "${labels}")

# Pure tests: no display needed.
numora_test_sources(UNIT_TEST_SOURCES tests/unit)
# The converter state and the program's copy step are the program's, not
# the core's; the tests of the copy writer and the error box's text need them.
add_executable(numora_unit_tests ${UNIT_TEST_SOURCES}
  ${CMAKE_SOURCE_DIR}/app/ConverterState.cpp
  ${CMAKE_SOURCE_DIR}/settings/PersonalisedCopy.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/PngWriter.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/ProgramSections.cpp)
target_link_libraries(numora_unit_tests PRIVATE numora_core vcl_rules GTest::gtest GTest::gtest_main)
if(WIN32)
  # The running-program cases start a program through the Win32 side.
  target_sources(numora_unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/driver/win32/RunningProgram.cpp)
else()
  target_sources(numora_unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/Process.cpp)
endif()
if(TARGET Numora.exe)
  add_dependencies(numora_unit_tests Numora.exe)
  target_compile_definitions(numora_unit_tests PRIVATE NUMORA_EXE_PATH="$<TARGET_FILE:Numora.exe>")
  # A program far smaller than the scan start, its block placed as the
  # program's is: the placement tests see the link pad it out.
  add_executable(numora_small_program ${CMAKE_SOURCE_DIR}/tests/support/SmallConfigProgram.cpp)
  target_link_libraries(numora_small_program PRIVATE numora_core)
  numora_place_config_block(numora_small_program)
  add_dependencies(numora_unit_tests numora_small_program)
  target_compile_definitions(numora_unit_tests PRIVATE
                             NUMORA_SMALL_PROGRAM_PATH="$<TARGET_FILE:numora_small_program>")
endif()
if(CMAKE_CROSSCOMPILING)
  numora_windows_test(numora_unit_tests LABEL unit)
else()
  gtest_discover_tests(numora_unit_tests DISCOVERY_TIMEOUT 30 PROPERTIES LABELS unit)
endif()

include(${CMAKE_SOURCE_DIR}/cmake/RuleTests.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/UiTests.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/AccessibilityTests.cmake)

if(NUMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "NUMORA_FUZZ needs clang (libFuzzer)")
  endif()
  add_executable(text_to_value_fuzz tests/fuzz/TextToValueFuzz.cpp convert/TextToValue.cpp
                 tests/support/ConversionOracle.cpp)
  target_include_directories(text_to_value_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(text_to_value_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(text_to_value_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
