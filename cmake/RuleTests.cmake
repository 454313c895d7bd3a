# The class library's rules, tested without a display: the rules' library
# over the recording backend, no real backend linked.
numora_test_sources(RULE_TEST_SOURCES tests/rules)
add_executable(numora_rule_tests ${RULE_TEST_SOURCES}
  ${CMAKE_SOURCE_DIR}/tests/support/RecordingBackend.cpp)
target_include_directories(numora_rule_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(numora_rule_tests PRIVATE vcl_rules GTest::gtest GTest::gtest_main)
if(CMAKE_CROSSCOMPILING)
  numora_windows_test(numora_rule_tests LABEL rules)
else()
  gtest_discover_tests(numora_rule_tests DISCOVERY_TIMEOUT 30 PROPERTIES LABELS rules)
endif()
