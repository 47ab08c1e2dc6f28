# orlenta_write_layer_graph(<file>)
# Writes, for every target of the build, its folder, its sources, the
# libraries it links and those it passes on to its users, as a CMake script
# that tests/common/check_layers.cmake reads.  Called once at the end of the
# top-level CMakeLists.txt, when every target and link exists.  Only this
# project's targets are kept (Qt, GoogleTest and system libraries are not
# folders of ours).

# All targets defined in |dir| and the folders below it.
function(orlenta_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    orlenta_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The link items of |items| that name one of |known| targets.  A
# $<LINK_ONLY:x> item links x without passing its headers on, so it is kept
# only when |keep_link_only| is set; other generator expressions are no
# library of ours.
function(orlenta_project_links items known keep_link_only out)
  set(result)
  foreach(item IN LISTS items)
    # Links made from another folder carry a "::@(directory)" marker.
    string(REGEX REPLACE "::@\\([^)]*\\)" "" item "${item}")
    if(item MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
      if(NOT keep_link_only)
        continue()
      endif()
      set(item ${CMAKE_MATCH_1})
    endif()
    if(item IN_LIST known)
      list(APPEND result ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Whether |path| is a file of ours: in the source tree, not made by the build.
function(orlenta_in_source_tree path out)
  string(FIND "${path}" "${CMAKE_SOURCE_DIR}/" in_source)
  string(FIND "${path}" "${CMAKE_BINARY_DIR}/" in_build)
  if(in_source EQUAL 0 AND NOT in_build EQUAL 0 AND NOT path MATCHES "\\$<")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(orlenta_write_layer_graph file)
  orlenta_collect_targets(${CMAKE_SOURCE_DIR} all)
  set(known)
  foreach(t IN LISTS all)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
      list(APPEND known ${t})
    endif()
  endforeach()

  set(text "# Written by cmake/LayerGraph.cmake; read by tests/common/check_layers.cmake.\n")
  string(APPEND text "set(LAYER_TARGETS [==[${known}]==])\n")
  foreach(t IN LISTS known)
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} SOURCE_DIR)
    set(sources)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(raw ${t} SOURCES)
      foreach(s IN LISTS raw)
        if(s MATCHES "\\$<" OR NOT s MATCHES "\\.(cpp|h)$")
          continue()
        endif()
        get_filename_component(s ${s} ABSOLUTE BASE_DIR ${dir})
        list(APPEND sources ${s})
      endforeach()
    endif()
    get_target_property(direct ${t} LINK_LIBRARIES)
    get_target_property(passed ${t} INTERFACE_LINK_LIBRARIES)
    orlenta_project_links("${direct}" "${known}" TRUE direct)
    orlenta_project_links("${passed}" "${known}" FALSE passed)
    get_target_property(incs ${t} INCLUDE_DIRECTORIES)
    set(own_incs)
    foreach(i IN LISTS incs)
      orlenta_in_source_tree("${i}" ours)
      if(ours)
        list(APPEND own_incs ${i})
      endif()
    endforeach()
    string(APPEND text
      "set(LAYER_${t}_TYPE ${type})\n"
      "set(LAYER_${t}_DIR [==[${dir}]==])\n"
      "set(LAYER_${t}_SOURCES [==[${sources}]==])\n"
      "set(LAYER_${t}_LINKS [==[${direct}]==])\n"
      "set(LAYER_${t}_PASSES [==[${passed}]==])\n"
      "set(LAYER_${t}_INCLUDES [==[${own_incs}]==])\n")
  endforeach()
  # Rewritten only when it changes, so a reconfigure touches nothing.
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT "${old}" STREQUAL "${text}")
    file(WRITE ${file} "${text}")
  endif()
endfunction()
