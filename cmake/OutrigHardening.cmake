# Every program, library and plugin of the build is hardened as Debian
# hardens its packages: stack protector, fortified C library calls where the
# code is optimised, a read-only relocation table bound at start (relro,
# BIND_NOW) and position-independent programs. A sanitized build keeps the
# sanitizers' own view of the C library calls and goes without fortify.
include(CheckPIESupported)
check_pie_supported()
add_compile_options(-fstack-protector-strong)
if(NOT OUTRIG_SANITIZE AND NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options("LINKER:-z,relro" "LINKER:-z,now")

# The run path of a program, module or plugin that finds libvantcore and
# liboutrig-platform at run time, with the path it gets when installed
# (relative to $ORIGIN) and the folder it is installed into. CMake's own run
# path handling ends the build tree's run path with empty entries, the room
# it keeps for the installed path, and ld.so reads an empty entry as the
# current folder: whoever can write the folder a build-tree program is
# started in could have their library loaded. Here the build tree's run path
# is the absolute folders of the two libraries, repeated as often as the
# installed path needs room, and the installation sets the installed path in
# their place.
function(outrig_run_path target installed destination)
  get_target_property(folder vantcore BINARY_DIR)
  set(folders "${folder}:${OUTRIG_PRIVATE_LIB_BUILD_DIR}")
  set(path "${folders}")
  string(LENGTH "${installed}" need)
  string(LENGTH "${path}" have)
  while(have LESS need)
    string(APPEND path ":${folders}")
    string(LENGTH "${path}" have)
  endwhile()
  set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH ON)
  target_link_options(${target} PRIVATE "LINKER:-rpath,${path}")
  install(CODE "file(RPATH_SET FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\"
    NEW_RPATH \"${installed}\")")
endfunction()
