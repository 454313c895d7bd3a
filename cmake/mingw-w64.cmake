# Cross build for 64-bit Windows with Debian's mingw-w64.
#
# The -posix thread model is named explicitly: the -win32 one of GCC 12 has
# no std::thread or std::condition_variable, which the test driver needs,
# and with both installed the plain compiler name is an alternatives link
# that may point at either.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NUMORA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NUMORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NUMORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NUMORA_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${NUMORA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The optimisation for size is the project's (CMakeLists.txt) and the Wine
# test runner cmake/WindowsTests.cmake's: a toolchain file only names tools.
