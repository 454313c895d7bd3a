# The class library: every rule in vcl/*.cpp, a thin backend below it.
set(VCL_SOURCES
  vcl/Accessibility.cpp
  vcl/Bevels.cpp
  vcl/CharCase.cpp
  vcl/ComCtrls.cpp
  vcl/Controls.cpp
  vcl/EditMenu.cpp
  vcl/ExceptionBox.cpp
  vcl/ExceptionBoxText.cpp
  vcl/ExtCtrls.cpp
  vcl/Forms.cpp
  vcl/Picture.cpp
  vcl/Placement.cpp
  vcl/SingleLine.cpp
  vcl/StdCtrls.cpp
  vcl/TextLines.cpp
  vcl/TextWrap.cpp
)

if(NUMORA_BACKEND STREQUAL "fltk")
  find_path(FLTK_INCLUDE_DIR FL/Fl.H REQUIRED)
  find_library(FLTK_BASE_LIBRARY fltk REQUIRED)
  find_package(X11 REQUIRED)
  find_package(Threads REQUIRED)
  find_library(FONTCONFIG_LIBRARY fontconfig REQUIRED)
  add_library(vcl STATIC ${VCL_SOURCES}
    vcl/fltk/Accessibility.cpp
    vcl/fltk/Application.cpp
    vcl/fltk/Bevel.cpp
    vcl/fltk/Button.cpp
    vcl/fltk/CheckBox.cpp
    vcl/fltk/Clipboard.cpp
    vcl/fltk/Colors.cpp
    vcl/fltk/Edit.cpp
    vcl/fltk/EventLoop.cpp
    vcl/fltk/Fonts.cpp
    vcl/fltk/Form.cpp
    vcl/fltk/FormWindow.cpp
    vcl/fltk/FrameHints.cpp
    vcl/fltk/GroupBox.cpp
    vcl/fltk/Image.cpp
    vcl/fltk/Keys.cpp
    vcl/fltk/Label.cpp
    vcl/fltk/Lines.cpp
    vcl/fltk/PageControl.cpp
    vcl/fltk/Panel.cpp
    vcl/fltk/PopupMenu.cpp
    vcl/fltk/Screen.cpp
    vcl/fltk/SelectionReceive.cpp
    vcl/fltk/SelectionServe.cpp
    vcl/fltk/SelectionWindow.cpp
    vcl/fltk/TabSheet.cpp
    vcl/fltk/Widget.cpp
    vcl/fltk/XProperties.cpp
  )
  # The screen-reader adapter: built against ATK's, atk-bridge's and
  # libdbus' headers, linked to none of them (they are loaded when asked for).
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(NUMORA_ATK REQUIRED IMPORTED_TARGET atk atk-bridge-2.0 dbus-1)
  target_sources(vcl PRIVATE
    vcl/atk/Bridge.cpp
    vcl/atk/BusWatcher.cpp
    vcl/atk/Events.cpp
    vcl/atk/Interfaces.cpp
    vcl/atk/KeyListeners.cpp
    vcl/atk/Library.cpp
    vcl/atk/MainContext.cpp
    vcl/atk/Objects.cpp
    vcl/atk/Table.cpp
    vcl/atk/Text.cpp
  )
  target_include_directories(vcl SYSTEM PRIVATE ${NUMORA_ATK_INCLUDE_DIRS})
  # Not in any path a key or a paint takes: small before fast.
  set_source_files_properties(vcl/atk/BusWatcher.cpp vcl/atk/Events.cpp vcl/atk/Interfaces.cpp
    vcl/atk/Library.cpp vcl/atk/MainContext.cpp vcl/atk/Objects.cpp vcl/atk/Table.cpp
    vcl/atk/Text.cpp PROPERTIES COMPILE_OPTIONS "-Os")
  target_link_libraries(vcl PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)
  target_include_directories(vcl SYSTEM PRIVATE ${FLTK_INCLUDE_DIR})
  target_link_libraries(vcl PRIVATE ${FLTK_BASE_LIBRARY} ${FONTCONFIG_LIBRARY} ${X11_LIBRARIES})
else()
  include(${CMAKE_SOURCE_DIR}/cmake/Win32Backend.cmake)
endif()
target_include_directories(vcl PUBLIC ${CMAKE_SOURCE_DIR})

# The program's windows and the steps that tie them to the core.
add_library(numora_program STATIC
  app/BoxSteps.cpp
  app/ConverterState.cpp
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
# small before fast: the program file has little room.
set_source_files_properties(reference/KeyTables.cpp reference/Unit2.cpp reference/Unit4.cpp
  settings/Unit3.cpp vcl/Accessibility.cpp vcl/ExceptionBox.cpp vcl/Picture.cpp vcl/TextWrap.cpp
  PROPERTIES COMPILE_OPTIONS "-Os")

if(WIN32)
  include(${CMAKE_SOURCE_DIR}/cmake/Windows.cmake)
else()
  add_executable(Numora.exe app/main.cpp vcl/fltk/EntryPoint.cpp)
  target_link_libraries(Numora.exe PRIVATE numora_program)
  # A build without debug information carries no symbol table either, as
  # the packaged program does not: the program file must stay under
  # 700,000 bytes, and the kinds' interfaces' tables take their room.
  target_link_options(Numora.exe PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endif()

# The program file must stay under 700,000 bytes for the personalised copy.
# Debug information and symbols go to a file of its own beside it, where
# gdb finds them.
if(NOT WIN32 AND CMAKE_BUILD_TYPE MATCHES "Debug|RelWithDebInfo")
  add_custom_command(TARGET Numora.exe POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:Numora.exe> $<TARGET_FILE:Numora.exe>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:Numora.exe>.debug
            $<TARGET_FILE:Numora.exe>
    VERBATIM)
endif()
