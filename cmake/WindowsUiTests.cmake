# The UI tests on the Win32 backend: the same sources as on X, driven through
# the Win32 test driver (SendInput, an input marker through the input queue).
# The harness runs one program per process, so every test case is a ctest
# entry and a process of its own under Wine (about a second each for the
# prefix copy, the Xvfb and the wineserver); ctest -j2 runs two at a time.
add_library(numora_test_driver STATIC
  tests/driver/win32/ClipboardOwner.cpp
  tests/driver/win32/Input.cpp
  tests/driver/win32/InputMarker.cpp
  tests/driver/win32/ProgramWindows.cpp
  tests/driver/win32/ScreenGrab.cpp
  tests/driver/win32/Win32TestDriver.cpp
  tests/driver/GuiWork.cpp
  tests/support/PngWriter.cpp)
target_include_directories(numora_test_driver PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(numora_test_driver PUBLIC vcl PRIVATE user32 gdi32)

numora_test_sources(UI_TEST_SOURCES tests/ui)
add_executable(numora_ui_tests ${UI_TEST_SOURCES} tests/support/ConversionOracle.cpp)
# The same resources as the program: the manifest gives the tests the
# controls the program has.
numora_windows_resources(numora_ui_tests)
target_link_libraries(numora_ui_tests PRIVATE numora_program numora_test_driver GTest::gtest
                      GTest::gtest_main)
add_dependencies(numora_ui_tests wine_template)

# Wine opens a path from the root of the current drive, which a test that
# changes into a scratch folder has moved to C:; Z: is the Unix root.
set(NUMORA_WINE_SCREENSHOT_DIR Z:${CMAKE_BINARY_DIR}/screenshots)
# The cases are listed by running the program under Wine once it is built.
gtest_discover_tests(numora_ui_tests
                     EXTRA_ARGS --gtest_color=no
                     DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 120 LABELS "ui;windows"
                     ENVIRONMENT NUMORA_SCREENSHOT_DIR=${NUMORA_WINE_SCREENSHOT_DIR})

