# What `cmake --install` puts below the prefix: the program in CMAKE_INSTALL_BINDIR (a packager may
# choose games/), its content in <datadir>/zuri/content, where the program looks for it relative to
# itself, and a desktop entry with its icon. Beside them the manual page and the AppStream entry.
install(TARGETS zuri RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zuri/content)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/zuri.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/zuri.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The manual page carries the build's version; the AppStream entry describes the desktop entry above.
configure_file(${CMAKE_SOURCE_DIR}/app/desktop/zuri.6.in ${CMAKE_BINARY_DIR}/generated/zuri.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/zuri.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/com.vesk.zuri.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
