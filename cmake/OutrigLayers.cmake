# The layers, enforced by the compiler. A target sees the headers of its own
# folder and of the folders of every target it links, directly or through
# them, and nothing else: its only include root is a folder of the build
# tree, layers/<target>/, holding links to just those source folders. An
# include of a folder the target does not link (a lower layer including a
# higher one, the core including the dialogs) is then a missing file.
#
# The link graph is the one table of who may use whom. A header-only
# interface that a target uses without linking its implementation is named
# with outrig_sees(target folder...); it is passed on like a link.
# Tests, benchmarks and fuzzers see the whole tree.

function(outrig_sees target)
  set_property(TARGET ${target} APPEND PROPERTY OUTRIG_SEES ${ARGN})
endfunction()

function(_outrig_all_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _outrig_all_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The source folder of a target: OUTRIG_FOLDER where the sources lie below
# the folder that defines it, else that folder.
function(_outrig_folder target out)
  get_target_property(folder ${target} OUTRIG_FOLDER)
  if(NOT folder)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
  endif()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# The project's own targets that `target` links, with their own links, as
# source folders relative to the root.
function(_outrig_visible target out)
  set(seen)
  set(folders)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      _outrig_folder(${t} rel)
      list(APPEND folders ${rel})
      get_target_property(links ${t} LINK_LIBRARIES)
      if(links)
        list(APPEND queue ${links})
      endif()
    endif()
    get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
    get_target_property(sees ${t} OUTRIG_SEES)
    if(sees)
      list(APPEND folders ${sees})
    endif()
    list(TRANSFORM queue REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
  endwhile()
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

function(outrig_apply_layers)
  _outrig_all_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    _outrig_folder(${t} rel)
    if(rel MATCHES "^(tests|bench|fuzz)(/|$)")
      target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR})
      continue()
    endif()
    _outrig_visible(${t} folders)
    set(root ${PROJECT_BINARY_DIR}/layers/${t})
    # REMOVE_RECURSE removes the links, never what they point to.
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    set(linked)
    foreach(folder ${folders})
      # A folder inside one already linked is seen through it.
      set(covered FALSE)
      foreach(done ${linked})
        if(folder MATCHES "^${done}/")
          set(covered TRUE)
        endif()
      endforeach()
      if(covered OR folder STREQUAL "")
        continue()
      endif()
      get_filename_component(parent ${root}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
      list(APPEND linked ${folder})
    endforeach()
    target_include_directories(${t} PRIVATE ${root})
  endforeach()
endfunction()
