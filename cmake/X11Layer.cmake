# The X conversation below the FLTK backend: selections received and
# served, window properties, frame hints and the window class, written
# against Xlib alone.
add_library(vcl_x11 STATIC
  vcl/x11/DropTarget.cpp
  vcl/x11/FrameHints.cpp
  vcl/x11/SelectionReceive.cpp
  vcl/x11/SelectionServe.cpp
  vcl/x11/SelectionWindow.cpp
  vcl/x11/XLayer.cpp
  vcl/x11/XProperties.cpp
)
target_include_directories(vcl_x11 PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(vcl_x11 SYSTEM PUBLIC ${X11_INCLUDE_DIR})
target_link_libraries(vcl_x11 PUBLIC ${X11_LIBRARIES})
# Not in any path a key or a paint takes: small before fast.
target_compile_options(vcl_x11 PRIVATE ${NUMORA_SMALL_CODE})
