# The class library: its rules (vcl/*.cpp) built once as vcl_rules, which
# the programs, the rule tests (over the recording backend) and the unit
# tests link, and one backend below it in a file of its own.
add_library(vcl_rules STATIC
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
  vcl/OutsideText.cpp
  vcl/Picture.cpp
  vcl/Placement.cpp
  vcl/StdCtrls.cpp
  vcl/TextLines.cpp
  vcl/TextWrap.cpp
)
target_include_directories(vcl_rules PUBLIC ${CMAKE_SOURCE_DIR})
# Small before fast: the accessibility model, as the adapters that read it,
# and the standard controls, whose work per key or paint is a call or two.
set_source_files_properties(vcl/Accessibility.cpp vcl/StdCtrls.cpp PROPERTIES COMPILE_OPTIONS "${NUMORA_SMALL_CODE}")

# The backend's library, vcl_fltk or vcl_win32.
if(NUMORA_BACKEND STREQUAL "fltk")
  include(${CMAKE_SOURCE_DIR}/cmake/FltkBackend.cmake)
else()
  include(${CMAKE_SOURCE_DIR}/cmake/Win32Backend.cmake)
endif()
target_include_directories(vcl_${NUMORA_BACKEND} PUBLIC ${CMAKE_SOURCE_DIR})

# What the program and the UI tests link: the rules and the backend call
# each other (the library makes widgets, the backend reports events and
# asks the library's placement), so the linker reads the two as one group.
add_library(vcl INTERFACE)
target_link_libraries(vcl INTERFACE "$<LINK_GROUP:RESCAN,vcl_rules,vcl_${NUMORA_BACKEND}>")
