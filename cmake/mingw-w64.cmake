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

# ctest runs every Windows test program under Wine, each in a prefix and on
# an X display of its own (see tools/wine/run-test.sh).
get_filename_component(_numora_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_numora_source_dir}/tools/wine/run-test.sh)

# -Os: the program file must stay well under the 700,000 bytes the
# personalised copy reads, with the 0x50000 pad of the settings block in it.
set(CMAKE_C_FLAGS_RELEASE_INIT "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-Os -DNDEBUG")
