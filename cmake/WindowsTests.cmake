# The tests of the Windows build run under Wine: GoogleTest built with the
# cross compiler, and every test program run in a Wine prefix and on an X
# display of its own. Included by cmake/Tests.cmake for the cross build.

# The template prefix is made once per build folder and copied for every
# test process (tools/wine/run-test.sh).
set(NUMORA_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-template)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_SOURCE_DIR}/tools/wine/run-test.sh ${NUMORA_WINE_TEMPLATE})
add_custom_command(OUTPUT ${NUMORA_WINE_TEMPLATE}/.complete
                   COMMAND ${CMAKE_SOURCE_DIR}/tools/wine/make-prefix.sh ${NUMORA_WINE_TEMPLATE}
                   DEPENDS ${CMAKE_SOURCE_DIR}/tools/wine/make-prefix.sh
                   COMMENT "Making the template Wine prefix"
                   VERBATIM)
add_custom_target(wine_template DEPENDS ${NUMORA_WINE_TEMPLATE}/.complete)

# GoogleTest from Debian's source package, built with the cross compiler:
# there is no Windows build of it to find.
if(NOT TARGET GTest::gtest)
  set(NUMORA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${NUMORA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # It makes the GTest::gtest, GTest::gtest_main, ... aliases itself. A
  # package file that finds those targets lets find_package(GTest) succeed.
  set(config ${CMAKE_BINARY_DIR}/googletest-package)
  file(WRITE ${config}/GTestConfig.cmake
       "# GoogleTest is built in this tree (cmake/WindowsTests.cmake); its targets exist.\n")
  file(WRITE ${config}/GTestConfigVersion.cmake
       "set(PACKAGE_VERSION 1.12.1)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
  set(GTest_DIR ${config} CACHE PATH "GoogleTest package of the cross build" FORCE)
endif()

# A Windows test program is one ctest entry: every process costs a prefix
# copy, an Xvfb and a wineserver (about a second), so one per case would
# multiply that by the number of cases.
function(numora_windows_test target)
  cmake_parse_arguments(ARG "" "TIMEOUT;LABEL" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_dependencies(${target} wine_template)
  add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
  set_tests_properties(${target} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABEL};windows")
  if(ARG_ENVIRONMENT)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()


# A screen reader's side: a program of its own under Wine that starts
# Numora.exe and reads it through Active Accessibility, as a reader in
# another process does.
if(TARGET Numora.exe)
  add_executable(numora_msaa_tests ${CMAKE_SOURCE_DIR}/tests/msaa/MsaaReaderTest.cpp
                 ${CMAKE_SOURCE_DIR}/tests/msaa/ChangesTest.cpp
                 ${CMAKE_SOURCE_DIR}/tests/msaa/ReadingOrderTest.cpp
                 ${CMAKE_SOURCE_DIR}/tests/msaa/Reader.cpp
                 ${CMAKE_SOURCE_DIR}/tests/driver/win32/RunningProgram.cpp)
  target_include_directories(numora_msaa_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(numora_msaa_tests PRIVATE GTest::gtest GTest::gtest_main oleacc ole32
                        oleaut32 uuid user32 psapi)
  add_dependencies(numora_msaa_tests Numora.exe)
  target_compile_definitions(numora_msaa_tests PRIVATE
                             NUMORA_EXE_PATH="$<TARGET_FILE:Numora.exe>")
  numora_windows_test(numora_msaa_tests TIMEOUT 240 LABEL msaa)
  add_executable(numora_outside_write_tests ${CMAKE_SOURCE_DIR}/tests/msaa/OutsideWriteTest.cpp
                 ${CMAKE_SOURCE_DIR}/tests/msaa/Reader.cpp
                 ${CMAKE_SOURCE_DIR}/tests/driver/win32/RunningProgram.cpp)
  target_include_directories(numora_outside_write_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(numora_outside_write_tests PRIVATE GTest::gtest GTest::gtest_main oleacc
                        ole32 oleaut32 uuid user32 psapi)
  add_dependencies(numora_outside_write_tests Numora.exe)
  target_compile_definitions(numora_outside_write_tests PRIVATE
                             NUMORA_EXE_PATH="$<TARGET_FILE:Numora.exe>")
  numora_windows_test(numora_outside_write_tests TIMEOUT 120 LABEL msaa)
endif()
