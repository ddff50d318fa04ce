# What `cmake --install` puts below the prefix (/usr for the Debian package, any folder otherwise):
#   bin/                 quorvix and quorvix-cli (here)
#   libexec/quorvix/     quorvix-parser, the worker process of parsing runs (here)
#   share/quorvix/       language files, reseller tables, the template database, and the sample
#                        templates in share/quorvix/templates/ (data/)
#   share/applications/, share/icons/hicolor/, share/metainfo/, share/mime/packages/,
#   share/man/man1/, share/bash-completion/completions/, share/doc/quorvix/
#                        the desktop's menu entry, icon, description, MIME type of Outlook
#                        messages, manuals, completion, copyright and change log (data/linux/)
# The programs look for their data relative to their own folder (AppInfo::dataFolders), so the
# prefix may be chosen, or changed, at install time.
install(TARGETS quorvix quorvix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The worker process of parsing runs, which the programs look for in ../libexec/quorvix.
install(TARGETS quorvix-parser RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/quorvix)
