# A shared object that the program loads on first use (platform/plugins/plugins.h):
# made in plugins/ of the build tree, installed in <libdir>/outrig/ beside
# liboutrig-platform, which it links for the state it shares with the
# program, and finds there through its own folder.
function(outrig_plugin target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS})
  target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} PREFIX lib
    LIBRARY_OUTPUT_DIRECTORY ${OUTRIG_PRIVATE_LIB_BUILD_DIR})
  outrig_warnings(${target})
  install(TARGETS ${target} LIBRARY DESTINATION ${OUTRIG_PLUGIN_INSTALL_DIR})
  outrig_run_path(${target} "$ORIGIN" ${OUTRIG_PLUGIN_INSTALL_DIR})
  set_property(GLOBAL APPEND PROPERTY OUTRIG_PLUGINS ${target})
endfunction()
