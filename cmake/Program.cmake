# The program's windows and the steps that tie them to the core.
add_library(numora_program STATIC
  app/BoxSteps.cpp
  app/ConverterState.cpp
  app/DialogFrame.cpp
  app/EntryPoint.cpp
  app/ProgramIcon.cpp
  app/Unit1.cpp
  reference/Unit2.cpp
  reference/Unit4.cpp
  settings/LoadSettings.cpp
  settings/PersonalisedCopy.cpp
  settings/Unit3.cpp
)
target_link_libraries(numora_program PUBLIC numora_core vcl)
# What runs once (forms and tables built, the icon read) or rarely (the
# error box and its wrapping, what an assistive technology asks) is made
# small before fast: built -O2, the files made small here and in the other
# cmake files add 61 KB to the program file and no speed a user could see.
set_source_files_properties(reference/KeyTables.cpp reference/Unit2.cpp reference/Unit4.cpp
  settings/Unit3.cpp vcl/Accessibility.cpp vcl/ExceptionBox.cpp vcl/Picture.cpp vcl/TextWrap.cpp
  PROPERTIES COMPILE_OPTIONS "${NUMORA_SMALL_CODE}")

if(WIN32)
  include(${CMAKE_SOURCE_DIR}/cmake/Windows.cmake)
else()
  add_executable(Numora.exe app/main.cpp vcl/fltk/EntryPoint.cpp)
  target_link_libraries(Numora.exe PRIVATE numora_program)
  numora_place_config_block(Numora.exe)
  # A build without debug information carries no symbol table either, as
  # the packaged program does not: the program file must stay under
  # 700,000 bytes, and the kinds' interfaces' tables take their room.
  target_link_options(Numora.exe PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endif()

# The program file must stay under 700,000 bytes for the personalised copy.
# Debug information and symbols go to a file of its own beside it, where
# gdb finds them, on both systems. A stripped PE's section table no longer
# lists the debug sections, so its headers can be a file-alignment unit
# shorter than the link reckoned with (cmake/ConfigBlockPe.ld): the block
# keeps its place only in a program larger than the scan start, as every
# build of Numora.exe is; the placement test checks it on a Debug build.
if(CMAKE_BUILD_TYPE MATCHES "Debug|RelWithDebInfo")
  add_custom_command(TARGET Numora.exe POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:Numora.exe> $<TARGET_FILE:Numora.exe>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:Numora.exe>.debug
            $<TARGET_FILE:Numora.exe>
    VERBATIM)
endif()
