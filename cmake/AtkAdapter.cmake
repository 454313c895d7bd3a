# The screen-reader adapter of the FLTK backend, vcl/atk/: built against
# ATK's, atk-bridge's and libdbus' headers, linked to none of them (they are
# loaded when an assistive technology asks for them).
find_package(PkgConfig REQUIRED)
pkg_check_modules(NUMORA_ATK REQUIRED IMPORTED_TARGET atk atk-bridge-2.0 dbus-1)
# Small before fast: no paint goes through them, and a key that does waits
# on the bus for the assistive technologies anyway.
set(NUMORA_ATK_SMALL_SOURCES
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
set_source_files_properties(${NUMORA_ATK_SMALL_SOURCES} vcl/fltk/Accessibility.cpp
                            PROPERTIES COMPILE_OPTIONS "${NUMORA_SMALL_CODE}")
target_sources(vcl_fltk PRIVATE ${NUMORA_ATK_SMALL_SOURCES})
target_include_directories(vcl_fltk SYSTEM PRIVATE ${NUMORA_ATK_INCLUDE_DIRS})
