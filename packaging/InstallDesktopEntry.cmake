# Run by `cmake --install` and by cpack: installs the menu entry with the installed game's full
# path on its Exec line, so that the menu starts the game wherever it went — also under a
# prefix such as ~/.local, whose games folder is on nobody's PATH.
#
# In: DESKTOP_TEMPLATE (the entry with @ZANDREL_EXEC@), DESKTOP_STAGED (where to write it before
# it is installed, under its installed name), APPLICATIONS_DIR and GAME (the executable), both
# relative to the prefix or absolute.

foreach(variable IN ITEMS APPLICATIONS_DIR GAME)
  if(NOT IS_ABSOLUTE "${${variable}}")
    set(${variable} "${CMAKE_INSTALL_PREFIX}/${${variable}}")
  endif()
endforeach()

# The Exec key's own quoting: a path holding a space or another character the key reserves is
# put in double quotes, inside which " ` $ and \ take a backslash. As the value of a desktop
# entry key, every backslash is then doubled once more, and a % (which starts a field code) is
# written %%.
set(ZANDREL_EXEC "${GAME}")
if(ZANDREL_EXEC MATCHES "[] \t\"'\\\\<>~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" ZANDREL_EXEC "${ZANDREL_EXEC}")
  set(ZANDREL_EXEC "\"${ZANDREL_EXEC}\"")
endif()
string(REPLACE "\\" "\\\\" ZANDREL_EXEC "${ZANDREL_EXEC}")
string(REPLACE "%" "%%" ZANDREL_EXEC "${ZANDREL_EXEC}")

configure_file("${DESKTOP_TEMPLATE}" "${DESKTOP_STAGED}" @ONLY)
# The entry of an earlier install with another path may be as new as this one: file(INSTALL)
# would keep it.
get_filename_component(name "${DESKTOP_STAGED}" NAME)
file(REMOVE "$ENV{DESTDIR}${APPLICATIONS_DIR}/${name}")
file(INSTALL DESTINATION "${APPLICATIONS_DIR}" TYPE FILE FILES "${DESKTOP_STAGED}")
