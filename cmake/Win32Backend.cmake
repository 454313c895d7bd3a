# The class library's backend on the Win32 API and the common controls: the
# translation to windows in vcl/win32/, one file a control kind or a concern.
add_library(vcl_win32 STATIC
  vcl/win32/Accessibility.cpp
  vcl/win32/ApplicationWindow.cpp
  vcl/win32/Bevel.cpp
  vcl/win32/Button.cpp
  vcl/win32/Capabilities.cpp
  vcl/win32/CheckBox.cpp
  vcl/win32/Colors.cpp
  vcl/win32/Edit.cpp
  vcl/win32/ErrorBox.cpp
  vcl/win32/EventLoop.cpp
  vcl/win32/Fonts.cpp
  vcl/win32/Form.cpp
  vcl/win32/GroupBox.cpp
  vcl/win32/Icons.cpp
  vcl/win32/Image.cpp
  vcl/win32/Keys.cpp
  vcl/win32/Label.cpp
  vcl/win32/Lines.cpp
  vcl/win32/PageControl.cpp
  vcl/win32/Pane.cpp
  vcl/win32/Panel.cpp
  vcl/win32/PopupMenu.cpp
  vcl/win32/Screen.cpp
  vcl/win32/TabSheet.cpp
  vcl/win32/Utf16.cpp
  vcl/win32/Widget.cpp
  vcl/win32/WindowProc.cpp
)
# Only the wide Win32 calls: text is UTF-8 in the library, UTF-16 below.
# Public, so the program and the test driver that include <windows.h> on
# top of the library see the same.
target_compile_definitions(vcl_win32 PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                           _WIN32_WINNT=0x0601)
target_link_libraries(vcl_win32 PRIVATE comctl32 gdi32 user32)
