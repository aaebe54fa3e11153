# Writes the program's man page from what it prints with --man:
#   cmake -DPROGRAM=... -DOUTPUT=... -DHOME_DIR=... -P cmake/hvmanpage.cmake
# Its headings (lines in capitals at the margin) become sections, the rest
# stays as printed; the program runs with a home of its own, so nothing it
# writes at start lands in the user's.
file(MAKE_DIRECTORY ${HOME_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${HOME_DIR} --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        ${PROGRAM} --man
    OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --man failed (${status})")
endif()
# roff reads a backslash as an escape and a line starting with a dot or a
# quote as a request.
string(REPLACE "\\" "\\e" text "${text}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
string(REGEX REPLACE "(^|\n)([A-Z][A-Z ]+)\n" "\\1.SH \\2\n" text "${text}")
file(WRITE ${OUTPUT} ".TH HARVOLTPRAYER 1 \"\" \"Harvolt Prayer\" \"User Commands\"\n.nf\n${text}.fi\n")
