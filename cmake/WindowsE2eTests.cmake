# The end-to-end tests on the Windows program: the same sources as on Linux,
# built as a Linux program that drives Numora.exe under Wine from outside
# (xdotool, xclip), in a prefix copied for each test process from a template
# made once in this build folder. Included by the Linux build when it is
# given the Windows program: -DNUMORA_WINDOWS_EXE=/path/to/Numora.exe.
find_program(NUMORA_WINE wine REQUIRED)
set(NUMORA_E2E_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-template)
add_executable(numora_e2e_wine_tests ${E2E_TEST_SOURCES})
target_include_directories(numora_e2e_wine_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(numora_e2e_wine_tests PRIVATE numora_core numora_test_display ${X11_LIBRARIES})
target_compile_definitions(numora_e2e_wine_tests PRIVATE
  NUMORA_EXE_PATH="${NUMORA_WINDOWS_EXE}"
  NUMORA_E2E_WINE=1
  NUMORA_WINE_TOOLS="${CMAKE_SOURCE_DIR}/tools/wine"
  NUMORA_WINE_TEMPLATE="${NUMORA_E2E_WINE_TEMPLATE}")
gtest_discover_tests(numora_e2e_wine_tests DISCOVERY_TIMEOUT 30
                     TEST_PREFIX "Wine."
                     PROPERTIES TIMEOUT 240 LABELS "e2e;windows"
                     ENVIRONMENT NUMORA_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots-wine)
