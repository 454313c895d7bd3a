# The read-back proof over every 32-bit value (make verify). Built only when
# asked for and not registered with ctest: a full run takes many minutes.
add_executable(numora_verify EXCLUDE_FROM_ALL tools/verify/ReadBackProof.cpp)
target_link_libraries(numora_verify PRIVATE numora_core)
find_package(Threads REQUIRED)
target_link_libraries(numora_verify PRIVATE Threads::Threads)
if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  message(WARNING "numora_verify in a ${CMAKE_BUILD_TYPE} build: the full run will be slow")
endif()
