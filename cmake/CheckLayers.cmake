# Fails when a file of the program or of the class library includes one of
# tests/: the program links no test code, and its folders need none.
#   cmake -DROOT=<source folder> -P cmake/CheckLayers.cmake
set(faults "")
foreach(folder app convert settings reference text vcl)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]tests/")
    if(includes)
      file(RELATIVE_PATH name ${ROOT} ${file})
      string(APPEND faults "  ${name}: ${includes}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Production files include test code:\n${faults}")
endif()
