# Everything that only the Windows program needs: its resources, the static
# runtime and the graphical-program link. Included once numora_program
# exists; the tests under Wine are cmake/WindowsTests.cmake's.

# One self-contained file: no runtime DLLs to ship beside Numora.exe.
add_link_options(-static -static-libgcc -static-libstdc++)

# The program's resources (icon, version, manifest) on a target. The icon
# file is made from the XPM artwork, the one source of it, drawn for each of
# its three sizes, each size kept as a PNG file (cmake/PngIcon.cmake).
find_program(NUMORA_IMAGEMAGICK_CONVERT convert REQUIRED)
set(NUMORA_RESOURCES ${CMAKE_SOURCE_DIR}/app/win32)
set(NUMORA_ICON ${CMAKE_BINARY_DIR}/app/win32/Numora.ico)
set(NUMORA_ICON_ART ${CMAKE_SOURCE_DIR}/app/icons/NumoraIcon16.xpm
    ${CMAKE_SOURCE_DIR}/app/NumoraIcon.xpm ${CMAKE_SOURCE_DIR}/app/icons/NumoraIcon48.xpm)
set(NUMORA_ICON_COMMANDS)
set(NUMORA_ICON_IMAGES)
foreach(art IN LISTS NUMORA_ICON_ART)
  get_filename_component(name ${art} NAME_WE)
  set(image ${CMAKE_BINARY_DIR}/app/win32/${name}.png)
  # png32: eight bits a channel and alpha, as the bitmaps had.
  list(APPEND NUMORA_ICON_COMMANDS COMMAND ${NUMORA_IMAGEMAGICK_CONVERT} ${art}
       -define png:compression-level=9 -strip png32:${image})
  list(APPEND NUMORA_ICON_IMAGES ${image})
endforeach()
add_custom_command(OUTPUT ${NUMORA_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/app/win32
  ${NUMORA_ICON_COMMANDS}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${NUMORA_ICON} "-DIMAGES=${NUMORA_ICON_IMAGES}"
          -P ${CMAKE_SOURCE_DIR}/cmake/PngIcon.cmake
  DEPENDS ${NUMORA_ICON_ART} ${CMAKE_SOURCE_DIR}/cmake/PngIcon.cmake
  VERBATIM)
set_source_files_properties(${NUMORA_RESOURCES}/Numora.rc PROPERTIES
  OBJECT_DEPENDS "${NUMORA_ICON};${NUMORA_RESOURCES}/Numora.manifest"
  INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/app/win32;${NUMORA_RESOURCES}")
function(numora_windows_resources target)
  target_sources(${target} PRIVATE ${NUMORA_RESOURCES}/Numora.rc)
endfunction()

# The entry point, the resources and the graphical-program link options.
# -s: the program file must stay under 700,000 bytes for the personalised
# copy, and unstripped it is not (a build with debug information moves it to
# a file of its own instead, cmake/Program.cmake); --gc-sections drops the
# runtime's code nothing calls.
function(numora_windows_program target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/app/main.cpp
                 ${CMAKE_SOURCE_DIR}/vcl/win32/EntryPoint.cpp)
  numora_windows_resources(${target})
  target_link_options(${target} PRIVATE -mwindows -municode $<$<CONFIG:Release,MinSizeRel>:-s>
                      -Wl,--gc-sections)
endfunction()

# The bench's floor: a bare Win32 window, same toolchain, same runtime.
add_executable(bare_window ${CMAKE_SOURCE_DIR}/vcl/win32/bench/BareWindow.cpp)
target_link_options(bare_window PRIVATE -mwindows -municode -s)
# And the fair floor: the program's main window written by hand, with the
# program's resources.
add_executable(main_window ${CMAKE_SOURCE_DIR}/vcl/win32/bench/MainWindow.cpp)
numora_windows_resources(main_window)
target_include_directories(main_window PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(main_window PRIVATE comctl32)
target_link_options(main_window PRIVATE -mwindows -municode -s)
# The same window again with its start-up phases marked, for the bench's
# table of phases (vcl/win32/bench/Phases.h).
add_executable(main_window_phases ${CMAKE_SOURCE_DIR}/vcl/win32/bench/MainWindow.cpp)
numora_windows_resources(main_window_phases)
target_include_directories(main_window_phases PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(main_window_phases PRIVATE NUMORA_PHASES)
target_link_libraries(main_window_phases PRIVATE comctl32)
target_link_options(main_window_phases PRIVATE -mwindows -municode -s)

add_executable(Numora.exe)
# The target's name is the file's name already.
set_target_properties(Numora.exe PROPERTIES OUTPUT_NAME Numora)
target_link_libraries(Numora.exe PRIVATE numora_program)
numora_windows_program(Numora.exe)
numora_place_config_block(Numora.exe)

# And the program with its phases marked: its own entry point, linked as
# the program is.
add_executable(numora_phases ${CMAKE_SOURCE_DIR}/tools/bench/win32/NumoraPhases.cpp)
target_compile_definitions(numora_phases PRIVATE NUMORA_PHASES)
target_link_libraries(numora_phases PRIVATE numora_program)
numora_windows_resources(numora_phases)
target_link_options(numora_phases PRIVATE -mwindows -municode -s -Wl,--gc-sections)
numora_place_config_block(numora_phases)
