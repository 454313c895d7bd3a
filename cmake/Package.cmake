# Desktop integration and the Linux archive: icon pictures for the hicolor
# theme, install rules (program folder, launcher, desktop entry, icons,
# manual page, software-centre data) and the
# numora-<version>-linux-x86_64.tar.gz target `package_linux`. The Debian
# package is built from debian/ by dpkg-buildpackage, through these install
# rules.
# Included for the native Linux build only, once Numora.exe exists.

# NUMORA_CONVERT (ImageMagick's convert) is found by CMakeLists.txt.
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
# A stripped install drops the compiler's notes too, as Debian's own
# packages do; .comment is not loaded, so nothing in the image moves.
install(CODE "set(NUMORA_STRIP \"${CMAKE_STRIP}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND "${NUMORA_STRIP}" --remove-section=.comment
                    "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/numora/Numora.exe"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
]])
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/numora DESTINATION ${NUMORA_PROGRAM_DIR})
install(DIRECTORY ${NUMORA_ICON_DIR} DESTINATION share/icons)
# What a Debian system expects of an installed program: the licence as
# copyright, a changelog and a manual page (both compressed the way lintian
# asks: gzip -9, no name or date inside), and the software centres' data.
# The archive's README and LICENSE stay out: the one tells how to unpack,
# the other is the copyright file's text once more.
find_program(NUMORA_GZIP gzip REQUIRED)
set(NUMORA_GZIPPED)
foreach(source debian/changelog packaging/numora.1)
  get_filename_component(name ${source} NAME)
  set(gz ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${NUMORA_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source})
  list(APPEND NUMORA_GZIPPED ${gz})
endforeach()
add_custom_target(numora_package_docs ALL DEPENDS ${NUMORA_GZIPPED})
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright
        ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/numora)
install(FILES ${CMAKE_BINARY_DIR}/packaging/numora.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/example.numora.Numora.metainfo.xml
        DESTINATION share/metainfo)
# Under /usr and /usr/local the entry's Exec is the command on everyone's
# PATH; elsewhere it names the launcher by its absolute path, which is known
# only when installing (cmake --install --prefix may change it).
install(CODE "set(NUMORA_DESKTOP_ENTRY \"${CMAKE_SOURCE_DIR}/packaging/numora.desktop\")")
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${root}/bin" "${root}/share/applications")
  file(CREATE_LINK ../lib/numora/numora "${root}/bin/numora" SYMBOLIC)
  # A path with any but the plainest characters is quoted: inside the
  # quotes \ " ` $ take a backslash, the file's own escaping doubles every
  # backslash, and % is written %%. A plain one stays plain, as lintian and
  # the menus read it best.
  set(exec "${CMAKE_INSTALL_PREFIX}/lib/numora/numora")
  if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
    set(exec numora)
  elseif(exec MATCHES "[^-A-Za-z0-9_./+,:@=]")
    string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\\\"" exec "${exec}")
    string(REPLACE "`" "\\\\`" exec "${exec}")
    string(REPLACE "$" "\\\\$" exec "${exec}")
    set(exec "\"${exec}\"")
  endif()
  string(REPLACE "%" "%%" exec "${exec}")
  file(READ "${NUMORA_DESKTOP_ENTRY}" entry)
  string(FIND "${entry}" "\nExec=" from)
  math(EXPR from "${from} + 1")
  string(SUBSTRING "${entry}" 0 ${from} head)
  string(SUBSTRING "${entry}" ${from} -1 tail)
  string(FIND "${tail}" "\n" to)
  string(SUBSTRING "${tail}" ${to} -1 tail)
  message(STATUS "Installing: ${root}/share/applications/numora.desktop")
  file(WRITE "${root}/share/applications/numora.desktop" "${head}Exec=${exec}${tail}")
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
  COMMAND ${CMAKE_STRIP} --strip-all --remove-section=.comment -o ${folder}/Numora.exe
          $<TARGET_FILE:Numora.exe>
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
