# The UI tests on the Win32 backend: the same sources as on X, driven through
# the Win32 test driver (SendInput, an input marker through the input queue),
# each test program one ctest entry under Wine.
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/vcl/win32/testing/Win32TestDriver.cpp)
  message(STATUS "No Win32 test driver yet: the UI tests are not built for Windows")
  return()
endif()
add_library(numora_test_driver STATIC vcl/win32/testing/Win32TestDriver.cpp)
target_include_directories(numora_test_driver PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(numora_test_driver PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(numora_test_driver PUBLIC vcl PRIVATE user32 gdi32)

file(GLOB UI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/ui/*.cpp)
add_executable(numora_ui_tests ${UI_TEST_SOURCES})
# The same resources as the program: the manifest gives the tests the
# controls the program has.
numora_windows_resources(numora_ui_tests)
target_link_libraries(numora_ui_tests PRIVATE numora_program numora_test_driver GTest::gtest)
numora_windows_test(numora_ui_tests TIMEOUT 600
                    ENVIRONMENT NUMORA_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots)
