# Writes an icon file whose images are PNG files stored as they are, the
# form Windows reads since Vista: 1.7 KB for the program's three sizes where
# ImageMagick's bitmaps take 15 KB of the program file's 700,000 bytes.
#   cmake -DOUTPUT=Numora.ico "-DIMAGES=a.png;b.png" -P cmake/PngIcon.cmake
# CMake strings hold no zero bytes, so printf writes the directory.

# value as count little-endian bytes, in printf's \xHH escapes.
function(append_bytes var value count)
  set(escapes "${${var}}")
  foreach(i RANGE 1 ${count})
    math(EXPR byte "${value} & 255" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${byte}" 2 -1 digits)
    string(LENGTH "${digits}" length)
    if(length EQUAL 1)
      set(digits "0${digits}")
    endif()
    string(APPEND escapes "\\x${digits}")
    math(EXPR value "${value} >> 8")
  endforeach()
  set(${var} "${escapes}" PARENT_SCOPE)
endfunction()

list(LENGTH IMAGES count)
# The directory: reserved, type 1 (icon), the number of images.
set(directory "")
append_bytes(directory 0 2)
append_bytes(directory 1 2)
append_bytes(directory ${count} 2)
math(EXPR offset "6 + 16 * ${count}")
foreach(image IN LISTS IMAGES)
  # Width and height, big-endian, at bytes 16 and 20 of the PNG header.
  file(READ "${image}" header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${header}" 0 8 width)
  string(SUBSTRING "${header}" 8 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(width GREATER 256 OR height GREATER 256)
    message(FATAL_ERROR "${image}: an icon image is at most 256 pixels a side")
  endif()
  file(SIZE "${image}" size)
  # 256 is written as 0; no palette; one plane of 32 bits; size; offset.
  math(EXPR width "${width} & 255")
  math(EXPR height "${height} & 255")
  append_bytes(directory ${width} 1)
  append_bytes(directory ${height} 1)
  append_bytes(directory 0 2)
  append_bytes(directory 1 2)
  append_bytes(directory 32 2)
  append_bytes(directory ${size} 4)
  append_bytes(directory ${offset} 4)
  math(EXPR offset "${offset} + ${size}")
endforeach()

execute_process(COMMAND printf "${directory}" OUTPUT_FILE "${OUTPUT}.directory"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "printf could not write the icon directory")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E cat "${OUTPUT}.directory" ${IMAGES}
                OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE failed)
file(REMOVE "${OUTPUT}.directory")
if(failed)
  message(FATAL_ERROR "could not write ${OUTPUT}")
endif()
