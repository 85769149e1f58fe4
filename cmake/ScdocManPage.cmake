# Turns one scdoc source into a gzipped manual page; run with cmake -P:
#   cmake -DSCDOC=... -DGZIP=... -DSOURCE=page.1.scd -DPAGE=page.1.gz -P ScdocManPage.cmake
# gzip -n leaves out the name and time stamp, so equal pages give equal files.
foreach(var IN ITEMS SCDOC GZIP SOURCE PAGE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ScdocManPage.cmake needs -D${var}=...")
  endif()
endforeach()

set(_roff "${PAGE}.roff")
execute_process(COMMAND "${SCDOC}" INPUT_FILE "${SOURCE}" OUTPUT_FILE "${_roff}"
  RESULT_VARIABLE _status ERROR_VARIABLE _errors)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}: ${_errors}")
endif()
execute_process(COMMAND "${GZIP}" -9 -n -c "${_roff}" OUTPUT_FILE "${PAGE}" RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${_roff}")
endif()
file(REMOVE "${_roff}")
