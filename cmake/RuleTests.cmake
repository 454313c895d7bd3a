# The class library's rules, tested without a display: the core's sources
# built once more over the recording backend, no real backend linked.
file(GLOB RULE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/rules/*.cpp)
add_executable(numora_rule_tests ${RULE_TEST_SOURCES} ${VCL_SOURCES}
  ${CMAKE_SOURCE_DIR}/tests/support/RecordingBackend.cpp)
target_include_directories(numora_rule_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(numora_rule_tests PRIVATE GTest::gtest GTest::gtest_main)
if(CMAKE_CROSSCOMPILING)
  numora_windows_test(numora_rule_tests)
else()
  gtest_discover_tests(numora_rule_tests DISCOVERY_TIMEOUT 30)
endif()
