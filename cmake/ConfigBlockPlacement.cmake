# The settings block's place in the program file: its section goes after
# all the program's code and data, behind only as much padding as brings its
# file offset to the copy writer's scan start. The link computes that
# padding (cmake/ConfigBlockElf.ld, cmake/ConfigBlockPe.ld); a program larger
# than the scan start gets none. The scan start is read from the one line
# that states it.
file(STRINGS ${CMAKE_SOURCE_DIR}/settings/BlockLayout.h NUMORA_SCAN_START_LINE
     REGEX "kScanStart = 0x[0-9A-Fa-f]+;")
string(REGEX MATCH "0x[0-9A-Fa-f]+" NUMORA_SCAN_START "${NUMORA_SCAN_START_LINE}")
if(NOT NUMORA_SCAN_START)
  message(FATAL_ERROR "settings/BlockLayout.h states no kScanStart")
endif()
if(WIN32)
  set(NUMORA_CONFIG_BLOCK_SCRIPT_SOURCE ${CMAKE_SOURCE_DIR}/cmake/ConfigBlockPe.ld)
else()
  set(NUMORA_CONFIG_BLOCK_SCRIPT_SOURCE ${CMAKE_SOURCE_DIR}/cmake/ConfigBlockElf.ld)
endif()
set(NUMORA_CONFIG_BLOCK_SCRIPT ${CMAKE_BINARY_DIR}/ConfigBlock.ld)
configure_file(${NUMORA_CONFIG_BLOCK_SCRIPT_SOURCE} ${NUMORA_CONFIG_BLOCK_SCRIPT} @ONLY)

# A program that holds the settings block gets the placement in its link.
# The script adds to the linker's own (INSERT), it does not replace it.
function(numora_place_config_block target)
  target_link_options(${target} PRIVATE "LINKER:-T,${NUMORA_CONFIG_BLOCK_SCRIPT}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${NUMORA_CONFIG_BLOCK_SCRIPT})
endfunction()
