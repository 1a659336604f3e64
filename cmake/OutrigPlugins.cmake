# A shared object that the program loads on first use (platform/plugins/plugins.h):
# made in plugins/ of the build tree, installed in <libdir>/outrig/. It links
# its own copy of the static libraries it needs, so that it is complete, but
# exports them too: at load time its calls bind to the program's copy, which
# the program exports (app/outrig.dynamic), so both share one state.
function(outrig_plugin target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS})
  target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} PREFIX lib
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/plugins)
  outrig_warnings(${target})
  install(TARGETS ${target} LIBRARY DESTINATION ${OUTRIG_PLUGIN_INSTALL_DIR})
  set_property(GLOBAL APPEND PROPERTY OUTRIG_PLUGINS ${target})
endfunction()
