# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged package, after the
# strip: strip leaves the compiler's .comment section in the binaries, which
# Debian's packages drop (lintian: binary-has-unneeded-section).
file(GLOB _binaries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(_binary IN LISTS _binaries)
  execute_process(COMMAND "${CPACK_QUILLMERE_OBJCOPY}" --remove-section=.comment "${_binary}"
    RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "objcopy failed on ${_binary}")
  endif()
endforeach()
