# Turns one scdoc source into a manual page: cmake -DSCDOC=... -DSOURCE=...
# -DOUTPUT=page.1 -P render_page.cmake. Writes OUTPUT and OUTPUT.gz (as
# Debian wants installed pages: compressed to the maximum, without a time
# stamp).
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_VARIABLE roff RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
# The page macros switch hyphenation on again after scdoc switched it off;
# hyphens inside paths and option names mislead a reader.
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n" roff "${roff}")
file(WRITE ${OUTPUT} "${roff}")
execute_process(COMMAND gzip -9 -n -c ${OUTPUT} OUTPUT_FILE ${OUTPUT}.gz RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()
