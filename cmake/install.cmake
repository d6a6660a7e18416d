# What an installed trovak brings besides its programs and modules: the
# manual pages (made from their scdoc sources in docs/), the desktop entry,
# the scene file type, the icon, the thumbnailer, bash completion, and the
# package's copyright and changelog.
include(GNUInstallDirs)

find_program(TROVAK_SCDOC scdoc REQUIRED)
find_program(TROVAK_GZIP gzip REQUIRED)
set(manual_pages trovak.1 trovak-convert.1)
set(manual_outputs)
foreach(page ${manual_pages})
  set(source ${PROJECT_SOURCE_DIR}/docs/${page}.scd)
  set(roff ${PROJECT_BINARY_DIR}/man/${page})
  # gzip -n leaves out the name and time, so that the page is the same in
  # every build.
  add_custom_command(OUTPUT ${roff} ${roff}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND sh -c "\"$0\" < \"$1\" > \"$2\" && \"$3\" -9nc \"$2\" > \"$2.gz\""
      ${TROVAK_SCDOC} ${source} ${roff} ${TROVAK_GZIP}
    DEPENDS ${source}
    COMMENT "Making the manual page ${page}"
    VERBATIM)
  list(APPEND manual_outputs ${roff} ${roff}.gz)
  install(FILES ${roff}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_outputs})

set(desktop_dir ${PROJECT_SOURCE_DIR}/desktop)
install(FILES ${desktop_dir}/trovak.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_dir}/trovak-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME trovak.xml)
install(FILES ${desktop_dir}/trovak.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${desktop_dir}/trovak.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES ${desktop_dir}/bash-completion/trovak ${desktop_dir}/bash-completion/trovak-convert
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The Debian changelog, compressed as Debian keeps it, and the copyright.
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${TROVAK_GZIP}
    ${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
