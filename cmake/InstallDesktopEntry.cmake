# Run by `cmake --install`: writes the application's desktop entry with the program's path in
# this install's prefix, so that the desktop (and the search provider naming the entry) starts
# the installed program wherever the prefix is. Set before: TAVRIN_DESKTOP_TEMPLATE,
# TAVRIN_DESKTOP_NAME, TAVRIN_INSTALL_BINDIR, TAVRIN_INSTALL_DATADIR.
set(_program "${CMAKE_INSTALL_PREFIX}/${TAVRIN_INSTALL_BINDIR}/Tavrin")
# Quoted as an Exec argument: \ " ` $ escaped, then the backslashes once more for the string.
string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" _quoted "${_program}")
string(REPLACE "\\" "\\\\" _quoted "${_quoted}")
set(TAVRIN_EXEC "\"${_quoted}\"")
set(_entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TAVRIN_INSTALL_DATADIR}/applications/${TAVRIN_DESKTOP_NAME}")
message(STATUS "Installing: ${_entry}")
configure_file("${TAVRIN_DESKTOP_TEMPLATE}" "${_entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_entry}")
