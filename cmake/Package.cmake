# Desktop integration and the Linux archive: icon pictures for the hicolor
# theme, install rules (program folder, launcher, desktop entry, icons) and
# the numora-<version>-linux-x86_64.tar.gz target `package_linux`.
# Included for the native Linux build only, once Numora.exe exists.

find_program(NUMORA_CONVERT convert REQUIRED)
find_program(NUMORA_RSVG rsvg-convert)

# The pixel sizes are drawn for their size as XPM; the large ones come from
# the SVG. The PNGs are made here, never kept in the tree.
set(NUMORA_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(NUMORA_ICON_SOURCES
  16 ${CMAKE_SOURCE_DIR}/app/icons/NumoraIcon16.xpm
  32 ${CMAKE_SOURCE_DIR}/app/NumoraIcon.xpm
  48 ${CMAKE_SOURCE_DIR}/app/icons/NumoraIcon48.xpm)
set(NUMORA_ICON_FILES)
set(NUMORA_ICON_SIZES)
while(NUMORA_ICON_SOURCES)
  list(POP_FRONT NUMORA_ICON_SOURCES size source)
  set(png ${NUMORA_ICON_DIR}/${size}x${size}/apps/numora.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NUMORA_ICON_DIR}/${size}x${size}/apps
    # -strip keeps the file free of dates, so a rebuild gives the same bytes.
    COMMAND ${NUMORA_CONVERT} ${source} -strip PNG32:${png}
    DEPENDS ${source} VERBATIM)
  list(APPEND NUMORA_ICON_FILES ${png})
  list(APPEND NUMORA_ICON_SIZES ${size})
endwhile()
if(NUMORA_RSVG)
  foreach(size 128 256)
    set(png ${NUMORA_ICON_DIR}/${size}x${size}/apps/numora.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${NUMORA_ICON_DIR}/${size}x${size}/apps
      COMMAND ${NUMORA_RSVG} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/app/icons/numora.svg
      DEPENDS ${CMAKE_SOURCE_DIR}/app/icons/numora.svg VERBATIM)
    list(APPEND NUMORA_ICON_FILES ${png})
    list(APPEND NUMORA_ICON_SIZES ${size})
  endforeach()
else()
  message(STATUS "rsvg-convert not found (librsvg2-bin): no 128 and 256 pixel icons")
endif()
set(svg ${NUMORA_ICON_DIR}/scalable/apps/numora.svg)
add_custom_command(OUTPUT ${svg}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/icons/numora.svg ${svg}
  DEPENDS ${CMAKE_SOURCE_DIR}/app/icons/numora.svg VERBATIM)
list(APPEND NUMORA_ICON_FILES ${svg})
add_custom_target(numora_icons ALL DEPENDS ${NUMORA_ICON_FILES})

# make install: the program folder under lib/ (the program and its
# launcher), a command in bin/, the desktop entry and the icons where the
# freedesktop menus and the hicolor theme look for them.
set(NUMORA_PROGRAM_DIR lib/numora)
install(TARGETS Numora.exe RUNTIME DESTINATION ${NUMORA_PROGRAM_DIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/numora DESTINATION ${NUMORA_PROGRAM_DIR})
install(DIRECTORY ${NUMORA_ICON_DIR} DESTINATION share/icons)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/README ${CMAKE_SOURCE_DIR}/packaging/LICENSE
        DESTINATION share/doc/numora)
# The entry's Exec names the launcher by its absolute path, which is known
# only when installing (cmake --install --prefix may change it).
install(CODE "set(NUMORA_DESKTOP_ENTRY \"${CMAKE_SOURCE_DIR}/packaging/numora.desktop\")")
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${root}/bin" "${root}/share/applications")
  file(CREATE_LINK ../lib/numora/numora "${root}/bin/numora" SYMBOLIC)
  # Inside a quoted Exec argument \ " ` $ take a backslash, the file's own
  # escaping doubles every backslash, and % is written %%.
  set(exec "${CMAKE_INSTALL_PREFIX}/lib/numora/numora")
  string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\\\"" exec "${exec}")
  string(REPLACE "`" "\\\\`" exec "${exec}")
  string(REPLACE "$" "\\\\$" exec "${exec}")
  string(REPLACE "%" "%%" exec "${exec}")
  file(READ "${NUMORA_DESKTOP_ENTRY}" entry)
  string(FIND "${entry}" "\nExec=" from)
  math(EXPR from "${from} + 1")
  string(SUBSTRING "${entry}" 0 ${from} head)
  string(SUBSTRING "${entry}" ${from} -1 tail)
  string(FIND "${tail}" "\n" to)
  string(SUBSTRING "${tail}" ${to} -1 tail)
  message(STATUS "Installing: ${root}/share/applications/numora.desktop")
  file(WRITE "${root}/share/applications/numora.desktop" "${head}Exec=\"${exec}\"${tail}")
]])

# The Linux archive: one folder numora-<version>/ that runs where it is
# unpacked; its desktop entry finds the launcher beside itself (%k).
set(NUMORA_PACKAGE numora-${PROJECT_VERSION})
set(stage ${CMAKE_BINARY_DIR}/package-stage)
set(folder ${stage}/${NUMORA_PACKAGE})
set(NUMORA_LINUX_ARCHIVE
    ${CMAKE_BINARY_DIR}/${NUMORA_PACKAGE}-linux-${CMAKE_SYSTEM_PROCESSOR}.tar.gz)
add_custom_target(package_linux
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
  COMMAND ${CMAKE_STRIP} --strip-all -o ${folder}/Numora.exe $<TARGET_FILE:Numora.exe>
  COMMAND ${CMAKE_COMMAND} -E copy
          ${CMAKE_SOURCE_DIR}/packaging/numora ${CMAKE_SOURCE_DIR}/packaging/numora.desktop
          ${CMAKE_SOURCE_DIR}/packaging/README ${CMAKE_SOURCE_DIR}/packaging/LICENSE ${folder}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${NUMORA_ICON_DIR} ${folder}/icons/hicolor
  # A fixed date keeps the archive the same from build to build.
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
          ${CMAKE_COMMAND} -E tar czf ${NUMORA_LINUX_ARCHIVE} "--mtime=2004-04-01 00:00:00 UTC"
          ${NUMORA_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E echo "Linux archive: ${NUMORA_LINUX_ARCHIVE}"
  VERBATIM)
add_dependencies(package_linux Numora.exe numora_icons)
