# The Debian package: `cpack -G DEB` in a release build makes quorvix_<version>_amd64.deb from
# the install rules. The libraries the programs link are turned into dependencies by
# dpkg-shlibdeps; what Qt loads as plug-ins at run time is named by hand.

set(CPACK_PACKAGE_NAME quorvix)
# All four numbers, as the programs show them (CPack takes three by default).
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Brantwell)
set(CPACK_PACKAGE_CONTACT "Brantwell <support@brantwell.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pull named fields out of stored e-mail into a table")
set(CPACK_PACKAGE_DESCRIPTION [[
Quorvix reads stored e-mail files (.eml, .msg and plain text), pulls named
fields out of them with templates, shows the result as a table and exports it
to a text report, a CSV file, an orders database or an Excel workbook. It knows
the order notifications of five software resellers and collects them into one
orders database without storing an order twice.

The package holds the window (quorvix) and the command line (quorvix-cli).]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.brantwell.example/quorvix.htm")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SQLite driver of the orders database and the platform plug-ins that show a window are
# loaded by Qt at run time, so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
