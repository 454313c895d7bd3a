# Everything that only the Windows build needs: the program with its
# resources, the static runtime, GoogleTest built with the cross compiler,
# and every test program run under Wine in a prefix and on a display of its
# own. Included once numora_program exists, before the tests.

# One self-contained file: no runtime DLLs to ship beside Numora.exe.
add_link_options(-static -static-libgcc -static-libstdc++)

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
       "# GoogleTest is built in this tree (cmake/Windows.cmake); its targets exist.\n")
  file(WRITE ${config}/GTestConfigVersion.cmake
       "set(PACKAGE_VERSION 1.12.1)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
  set(GTest_DIR ${config} CACHE PATH "GoogleTest package of the cross build" FORCE)
endif()

# A Windows test program is one ctest entry: every process costs a prefix
# copy, an Xvfb and a wineserver (about a second), so one per case would
# multiply that by the number of cases.
function(numora_windows_test target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_dependencies(${target} wine_template)
  add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
  set_tests_properties(${target} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_ENVIRONMENT)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# The program's resources (icon, version, manifest) on a target. The icon
# file is made from the XPM artwork, the one source of it, drawn for each of
# its three sizes.
find_program(NUMORA_IMAGEMAGICK_CONVERT convert REQUIRED)
set(NUMORA_RESOURCES ${CMAKE_SOURCE_DIR}/app/win32)
set(NUMORA_ICON ${CMAKE_BINARY_DIR}/app/win32/Numora.ico)
add_custom_command(OUTPUT ${NUMORA_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/app/win32
  COMMAND ${NUMORA_IMAGEMAGICK_CONVERT} ${CMAKE_SOURCE_DIR}/app/icons/NumoraIcon16.xpm
          ${CMAKE_SOURCE_DIR}/app/NumoraIcon.xpm ${CMAKE_SOURCE_DIR}/app/icons/NumoraIcon48.xpm
          ${NUMORA_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/app/NumoraIcon.xpm ${CMAKE_SOURCE_DIR}/app/icons/NumoraIcon16.xpm
          ${CMAKE_SOURCE_DIR}/app/icons/NumoraIcon48.xpm
  VERBATIM)
set_source_files_properties(${NUMORA_RESOURCES}/Numora.rc PROPERTIES
  OBJECT_DEPENDS "${NUMORA_ICON};${NUMORA_RESOURCES}/Numora.manifest"
  INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/app/win32;${NUMORA_RESOURCES}")
function(numora_windows_resources target)
  target_sources(${target} PRIVATE ${NUMORA_RESOURCES}/Numora.rc)
endfunction()

# The entry point, the resources and the graphical-program link options.
# -s: the program file must stay under 700,000 bytes for the personalised
# copy, and unstripped it is not.
function(numora_windows_program target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/app/main.cpp
                 ${CMAKE_SOURCE_DIR}/vcl/win32/EntryPoint.cpp)
  numora_windows_resources(${target})
  target_link_options(${target} PRIVATE -mwindows -municode -s)
endfunction()

# The bench's floor: a bare Win32 window, same toolchain, same runtime.
add_executable(bare_window ${CMAKE_SOURCE_DIR}/vcl/win32/bench/BareWindow.cpp)
target_link_options(bare_window PRIVATE -mwindows -municode -s)

add_executable(Numora.exe)
# The target's name is the file's name already.
set_target_properties(Numora.exe PROPERTIES OUTPUT_NAME Numora)
target_link_libraries(Numora.exe PRIVATE numora_program)
target_compile_definitions(Numora.exe PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
numora_windows_program(Numora.exe)
