# The class library on the Win32 API and the common controls: every rule in
# vcl/*.cpp, the translation to windows in vcl/win32/.
add_library(vcl STATIC ${VCL_SOURCES}
  vcl/win32/ComCtrls.cpp
  vcl/win32/ExtCtrls.cpp
  vcl/win32/Forms.cpp
  vcl/win32/StdCtrls.cpp
  vcl/win32/Support.cpp
)
# Only the wide Win32 calls: text is UTF-8 in the library, UTF-16 below.
# Public, so the program and the test driver that include <windows.h> on
# top of the library see the same.
target_compile_definitions(vcl PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                           _WIN32_WINNT=0x0601)
target_link_libraries(vcl PRIVATE comctl32 gdi32 user32)
