if(NUMORA_BACKEND STREQUAL "win32")
  include(${CMAKE_SOURCE_DIR}/cmake/WindowsUiTests.cmake)
  return()
endif()

# Tests on a real X server: each test process starts a private Xvfb.
find_library(XTST_LIBRARY Xtst REQUIRED)
add_library(numora_test_display STATIC tests/support/PrivateDisplay.cpp tests/support/Xvfb.cpp)
target_include_directories(numora_test_display PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(numora_test_display PUBLIC GTest::gtest)

# The test driver of the backend: real X input through XTest, an input
# marker, work run on the GUI thread. Linked into the tests only.
add_library(numora_test_driver STATIC vcl/fltk/testing/XTestDriver.cpp)
target_include_directories(numora_test_driver PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(numora_test_driver SYSTEM PRIVATE ${FLTK_INCLUDE_DIR})
target_link_libraries(numora_test_driver PUBLIC vcl PRIVATE ${FLTK_BASE_LIBRARY} ${XTST_LIBRARY}
                      ${X11_LIBRARIES})

file(GLOB UI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/ui/*.cpp)
add_executable(numora_ui_tests ${UI_TEST_SOURCES})
target_link_libraries(numora_ui_tests PRIVATE numora_program numora_test_driver
                      numora_test_display pthread)
gtest_discover_tests(numora_ui_tests DISCOVERY_TIMEOUT 30
                     PROPERTIES TIMEOUT 120
                     ENVIRONMENT NUMORA_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots)

file(GLOB E2E_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
if(E2E_TEST_SOURCES)
  add_executable(numora_e2e_tests ${E2E_TEST_SOURCES})
  target_include_directories(numora_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(numora_e2e_tests PRIVATE numora_core numora_test_display ${X11_LIBRARIES})
  target_compile_definitions(numora_e2e_tests PRIVATE NUMORA_EXE_PATH="$<TARGET_FILE:Numora.exe>")
  add_dependencies(numora_e2e_tests Numora.exe)
  gtest_discover_tests(numora_e2e_tests DISCOVERY_TIMEOUT 30
                       PROPERTIES TIMEOUT 180
                       ENVIRONMENT NUMORA_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots)
endif()
