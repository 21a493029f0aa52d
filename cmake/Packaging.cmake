# Installation and the Debian package (cpack -G DEB, or scripts/package).
#
#   /usr/bin/qinghe                        launcher
#   /usr/lib/qinghe/qinghe                 the program
#   /usr/share/qinghe/Data/                shipped bank, pictures, engine link (copied per learner on first start)
#   /usr/share/applications/qinghe.desktop menu entry
#   /usr/share/icons/hicolor/<n>x<n>/apps/qinghe.png

set(QINGHE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(QINGHE_SHIPPED_DIR ${CMAKE_BINARY_DIR}/shipped)

# The shipped data folder is always a fresh bank from data/: build/bin/Data may hold a developer's progress.
file(GLOB_RECURSE QINGHE_BANK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
add_custom_command(OUTPUT ${QINGHE_SHIPPED_DIR}/Data/Data.dll
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${QINGHE_SHIPPED_DIR}/Data
    COMMAND makebank --data ${CMAKE_SOURCE_DIR}/data --out ${QINGHE_SHIPPED_DIR}/Data --engine ${SQLCIPHER_LIBRARY_REAL}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${QINGHE_SHIPPED_DIR}/Data/vossa.dll
    DEPENDS makebank ${QINGHE_BANK_SOURCES}
    COMMENT "Preparing the shipped data folder"
    VERBATIM)
add_custom_target(shippeddata ALL DEPENDS ${QINGHE_SHIPPED_DIR}/Data/Data.dll)

# The engine is Debian's SQLCipher library (package libsqlcipher0), reached through a relative link so that
# library upgrades apply at once.
set(QINGHE_ENGINE_INSTALLED /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libsqlcipher.so.0)
file(RELATIVE_PATH QINGHE_ENGINE_LINK /usr/share/qinghe/Data ${QINGHE_ENGINE_INSTALLED})
file(MAKE_DIRECTORY ${QINGHE_SHIPPED_DIR}/engine)
file(CREATE_LINK ${QINGHE_ENGINE_LINK} ${QINGHE_SHIPPED_DIR}/engine/vossa.dll SYMBOLIC)

# Documentation files Debian expects, compressed without a time stamp.
file(MAKE_DIRECTORY ${QINGHE_SHIPPED_DIR}/doc)
foreach(doc changelog qinghe.1)
    execute_process(COMMAND gzip -9nc INPUT_FILE ${QINGHE_PACKAGING_DIR}/${doc}
                    OUTPUT_FILE ${QINGHE_SHIPPED_DIR}/doc/${doc}.gz COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QINGHE_PACKAGING_DIR}/${doc})
endforeach()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Relocations resolved at start-up, so the read-only relocation table covers them all (hardening).
target_link_options(qinghe PRIVATE -Wl,-z,relro,-z,now)
install(TARGETS qinghe RUNTIME DESTINATION lib/qinghe)
# A stripped program (the package) also loses the compilers' version notes, which nothing reads.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/qinghe/qinghe\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
install(PROGRAMS ${QINGHE_PACKAGING_DIR}/qinghe DESTINATION bin)
install(DIRECTORY ${QINGHE_SHIPPED_DIR}/Data DESTINATION share/qinghe)
install(FILES ${QINGHE_SHIPPED_DIR}/engine/vossa.dll DESTINATION share/qinghe/Data)
install(FILES ${QINGHE_PACKAGING_DIR}/qinghe.desktop DESTINATION share/applications)
install(FILES ${QINGHE_PACKAGING_DIR}/icons/qinghe-48.png DESTINATION share/icons/hicolor/48x48/apps RENAME qinghe.png)
install(FILES ${QINGHE_PACKAGING_DIR}/icons/qinghe-128.png DESTINATION share/icons/hicolor/128x128/apps
        RENAME qinghe.png)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icon/qinghe.png DESTINATION share/icons/hicolor/256x256/apps)
install(FILES ${QINGHE_PACKAGING_DIR}/copyright ${QINGHE_SHIPPED_DIR}/doc/changelog.gz DESTINATION share/doc/qinghe)
install(FILES ${QINGHE_SHIPPED_DIR}/doc/qinghe.1.gz DESTINATION share/man/man1)

set(QINGHE_PACKAGE_MAINTAINER "青禾驾考 developers <qinghe@example.org>" CACHE STRING "Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qinghe)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QINGHE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded or read at run time, so no link dependency names them: the engine, the voices, the fonts that
# the question fonts stand in for, and Qt's Chinese dialog texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsqlcipher0, espeak-ng-data, fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trainer for the Chinese driving-licence theory tests")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "青禾驾考 lets a learner practise the questions of the driving-licence theory
tests (科目一 and 科目四), keep a book of wrongly answered questions, sit timed
simulated exams and keep their scores. Questions can be read aloud.
.
Each learner's progress is kept in ~/.local/share/qinghe/Data, made from the
shipped question bank on the first start and never overwritten by upgrades.")
include(CPack)
