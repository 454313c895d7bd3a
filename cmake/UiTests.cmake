if(NUMORA_BACKEND STREQUAL "win32")
  include(${CMAKE_SOURCE_DIR}/cmake/WindowsUiTests.cmake)
  return()
endif()

# Tests on a real X server: each test process starts a private Xvfb.
find_library(XTST_LIBRARY Xtst REQUIRED)
add_library(numora_test_display STATIC tests/support/PrivateDisplay.cpp tests/support/Process.cpp
            tests/support/Xvfb.cpp tests/support/WindowManager.cpp)
target_include_directories(numora_test_display PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(numora_test_display PUBLIC GTest::gtest ${X11_LIBRARIES})

# The test driver of the backend: real X input through XTest, an input
# marker, work run on the GUI thread. Linked into the tests only.
add_library(numora_test_driver STATIC
  tests/driver/fltk/ErrorBoxView.cpp
  tests/driver/fltk/FormWindows.cpp
  tests/driver/fltk/InputMarker.cpp
  tests/driver/fltk/Screenshot.cpp
  tests/driver/fltk/XInput.cpp
  tests/driver/fltk/XTestDriver.cpp
  tests/driver/fltk/XWindows.cpp
  tests/driver/GuiWork.cpp
  tests/support/PngWriter.cpp)
target_include_directories(numora_test_driver PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(numora_test_driver SYSTEM PRIVATE ${FLTK_INCLUDE_DIR})
target_link_libraries(numora_test_driver PUBLIC vcl PRIVATE numora_test_display ${FLTK_BASE_LIBRARY}
                      ${XTST_LIBRARY} ${X11_LIBRARIES})

numora_test_sources(UI_TEST_SOURCES tests/ui)
add_executable(numora_ui_tests ${UI_TEST_SOURCES} tests/support/ConversionOracle.cpp)
target_link_libraries(numora_ui_tests PRIVATE numora_program numora_test_driver
                      numora_test_display pthread)
# The pictures go to the build's screenshots folder, one of its own under a
# window manager (NUMORA_SCREENSHOT_DIR moves it). The discovered tests take
# one environment variable each: CMake 3.25 drops all but the first of a list
# given to gtest_discover_tests.
set_source_files_properties(tests/ui/GuiHarness.cpp PROPERTIES COMPILE_DEFINITIONS
                            NUMORA_SCREENSHOT_FOLDER="${CMAKE_BINARY_DIR}/screenshots")
gtest_discover_tests(numora_ui_tests DISCOVERY_TIMEOUT 30
                     PROPERTIES TIMEOUT 120 LABELS ui)

# Scaling at 144 and 192 pixels per inch (the desktop's Xft.dpi); the plain
# run above is the 96 one.
foreach(dpi 144 192)
  gtest_discover_tests(numora_ui_tests DISCOVERY_TIMEOUT 30 TEST_PREFIX "Dpi${dpi}."
                       TEST_FILTER "Scaling.*"
                       PROPERTIES TIMEOUT 120 LABELS ui
                       ENVIRONMENT NUMORA_SCREEN_DPI=${dpi})
endforeach()

# The same program under a real window manager: the tests whose meaning one
# can change, openbox started on each test process's private display. The
# dialog, focus and closing tests of the UI suite run there once more; exact
# positions under a frame are the window-manager tests' own.
find_program(OPENBOX openbox)
if(OPENBOX)
  numora_test_sources(WM_TEST_SOURCES tests/wm)
  add_executable(numora_wm_tests ${WM_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/ui/GuiHarness.cpp)
  target_link_libraries(numora_wm_tests PRIVATE numora_program numora_test_driver
                        numora_test_display ${X11_LIBRARIES} pthread)
  gtest_discover_tests(numora_wm_tests DISCOVERY_TIMEOUT 30 TEST_PREFIX "Openbox."
                       PROPERTIES TIMEOUT 120 LABELS wm
                       ENVIRONMENT NUMORA_WINDOW_MANAGER=openbox)
  gtest_discover_tests(numora_ui_tests DISCOVERY_TIMEOUT 30 TEST_PREFIX "Openbox."
                       TEST_FILTER "MainWindow.StartsWithPlaceholders*:AboutDialog.Done*:AboutDialog.Escape*:AboutDialog.ClosingTheKeys*:AboutDialog.OpensCentred*:KeysDialog.KeysAndTabs*:MainWindow.ClosingTheWindow*:OptionsDialog.FirstOpening*:EditMenu.*"
                       PROPERTIES TIMEOUT 120 LABELS wm
                       ENVIRONMENT NUMORA_WINDOW_MANAGER=openbox)
else()
  message(WARNING "openbox not found: the window-manager tests are not built")
endif()

numora_test_sources(E2E_TEST_SOURCES tests/e2e)
add_executable(numora_e2e_tests ${E2E_TEST_SOURCES})
target_include_directories(numora_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(numora_e2e_tests PRIVATE numora_core numora_test_display ${X11_LIBRARIES})
target_compile_definitions(numora_e2e_tests PRIVATE NUMORA_EXE_PATH="$<TARGET_FILE:Numora.exe>")
add_dependencies(numora_e2e_tests Numora.exe)
gtest_discover_tests(numora_e2e_tests DISCOVERY_TIMEOUT 30
                     PROPERTIES TIMEOUT 180 LABELS e2e
                     ENVIRONMENT NUMORA_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots)
if(NUMORA_WINDOWS_EXE)
  include(${CMAKE_SOURCE_DIR}/cmake/WindowsE2eTests.cmake)
endif()

# Pastes from and copies to other X clients: owners and readers of the
# test's own on the private display (X only, so not in the shared UI tests).
add_library(numora_clipboard_owner STATIC tests/support/ClipboardOwner.cpp
            tests/support/HostileRequestor.cpp tests/support/SelectionPeer.cpp)
target_include_directories(numora_clipboard_owner PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(numora_clipboard_owner PUBLIC ${X11_LIBRARIES} pthread)
add_executable(numora_clipboard_tests ${CMAKE_SOURCE_DIR}/tests/xclip/ClipboardTest.cpp
               ${CMAKE_SOURCE_DIR}/tests/xclip/HostilePeersTest.cpp
               ${CMAKE_SOURCE_DIR}/tests/ui/GuiHarness.cpp)
target_link_libraries(numora_clipboard_tests PRIVATE numora_program numora_test_driver
                      numora_test_display numora_clipboard_owner pthread)
gtest_discover_tests(numora_clipboard_tests DISCOVERY_TIMEOUT 30
                     PROPERTIES TIMEOUT 120 LABELS clipboard
                     ENVIRONMENT NUMORA_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots)

# Drops from other X clients: a drag source of the test's own.
add_executable(numora_drop_tests ${CMAKE_SOURCE_DIR}/tests/xclip/DropTest.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/DragSource.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/SelectionPeer.cpp
               ${CMAKE_SOURCE_DIR}/tests/ui/GuiHarness.cpp)
target_link_libraries(numora_drop_tests PRIVATE numora_program numora_test_driver
                      numora_test_display ${X11_LIBRARIES} pthread)
gtest_discover_tests(numora_drop_tests DISCOVERY_TIMEOUT 30
                     PROPERTIES TIMEOUT 180 LABELS clipboard
                     ENVIRONMENT NUMORA_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots)
