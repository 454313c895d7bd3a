# The class library's backend on FLTK 1.3 and X11: the translation to FLTK's
# widgets in vcl/fltk/, one file a control kind or a concern.
find_path(FLTK_INCLUDE_DIR FL/Fl.H REQUIRED)
find_library(FLTK_BASE_LIBRARY fltk REQUIRED)
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)
find_library(FONTCONFIG_LIBRARY fontconfig REQUIRED)
# The X conversation it hands its X events to.
include(${CMAKE_SOURCE_DIR}/cmake/X11Layer.cmake)
add_library(vcl_fltk STATIC
  vcl/fltk/Accessibility.cpp
  vcl/fltk/Application.cpp
  vcl/fltk/Bevel.cpp
  vcl/fltk/Button.cpp
  vcl/fltk/Capabilities.cpp
  vcl/fltk/CheckBox.cpp
  vcl/fltk/Clipboard.cpp
  vcl/fltk/Colors.cpp
  vcl/fltk/Drop.cpp
  vcl/fltk/Edit.cpp
  vcl/fltk/EventLoop.cpp
  vcl/fltk/Fonts.cpp
  vcl/fltk/Form.cpp
  vcl/fltk/FormWindow.cpp
  vcl/fltk/GroupBox.cpp
  vcl/fltk/Image.cpp
  vcl/fltk/Keys.cpp
  vcl/fltk/Label.cpp
  vcl/fltk/Lines.cpp
  vcl/fltk/PageControl.cpp
  vcl/fltk/Panel.cpp
  vcl/fltk/PopupMenu.cpp
  vcl/fltk/Screen.cpp
  vcl/fltk/TabSheet.cpp
  vcl/fltk/Widget.cpp
)
# Small before fast: drops and the X layer's glue are in no path a key or a
# paint takes, and the edit box's own work per key is a call or two (its
# typing and painting are Fl_Input's).
set_source_files_properties(vcl/fltk/Clipboard.cpp vcl/fltk/Drop.cpp vcl/fltk/Edit.cpp
  PROPERTIES COMPILE_OPTIONS "${NUMORA_SMALL_CODE}")
target_include_directories(vcl_fltk SYSTEM PRIVATE ${FLTK_INCLUDE_DIR})
target_link_libraries(vcl_fltk PRIVATE vcl_x11 ${FLTK_BASE_LIBRARY} ${FONTCONFIG_LIBRARY} ${X11_LIBRARIES}
                      ${CMAKE_DL_LIBS} Threads::Threads)

# The screen-reader adapter below it.
include(${CMAKE_SOURCE_DIR}/cmake/AtkAdapter.cmake)
