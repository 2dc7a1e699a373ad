# Run by CPack in its staging folder before it packs. Debian's policy wants the
# manual pages compressed and a changelog beside the copyright; both are
# compressed reproducibly (no name, no time). The changelog's date is the time of
# packing, or SOURCE_DATE_EPOCH where set.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

file(GLOB pages "${usr}/share/man/man1/*.1")
if(NOT pages)
    message(FATAL_ERROR "no manual pages in ${usr}/share/man/man1")
endif()

string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(changelog "${usr}/share/doc/${CPACK_PACKAGE_NAME}/changelog")
file(WRITE "${changelog}"
     "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) stable; urgency=medium\n\n"
     "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
     " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n")

foreach(file IN LISTS pages ITEMS "${changelog}")
    execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot compress ${file}")
    endif()
endforeach()
