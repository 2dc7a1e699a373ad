# The install tree: the program and the tool in bin, the dictionary, desktop entry,
# icon, metadata and manual pages under share. Prefix and DESTDIR are the
# installer's; the program finds the installed dictionary relative to itself.
include(GNUInstallDirs)

# The program looks for the installed dictionary in ../share/lexivane from its own
# folder, so the two folders must stay in that relation.
file(RELATIVE_PATH lexivane_bin_to_data ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR})
if(NOT lexivane_bin_to_data STREQUAL "../share")
    message(FATAL_ERROR "The program finds its dictionary at ../share/lexivane from its folder; "
                        "CMAKE_INSTALL_BINDIR and CMAKE_INSTALL_DATADIR give ${lexivane_bin_to_data}")
endif()

# Folders the packagers expect, whatever the umask of the machine that installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(LEXIVANE_APP_ID example.orvendal.Lexivane)

install(TARGETS lexivane lexivane-dict RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/bin/occult.dll DESTINATION ${CMAKE_INSTALL_DATADIR}/lexivane)
install(FILES desktop/${LEXIVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/${LEXIVANE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES desktop/${LEXIVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lexivane)

foreach(page lexivane.1 lexivane-dict.1)
    configure_file(man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The article extraction library is built into the program; its licence goes with it.
install(FILES ${LEXIVANE_READABILITY_DIR}/LICENSE.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lexivane/readability)
