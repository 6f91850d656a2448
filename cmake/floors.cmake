# A floor is a folder of src/ that sees only its own headers and those of the floors it uses.

# Finds the sources below `folder`, and compiles its forms/ and resources/ folders in as the Qt resources
# ":/forms/<file>" and ":/resources/<path>".
function(pelmora_sources result name folder)
  cmake_parse_arguments(arg "" "" "EXCEPT" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
  foreach(other IN LISTS arg_EXCEPT)
    list(FILTER files EXCLUDE REGEX "/${other}(/|$)")
  endforeach()

  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")

  set(entries "")
  set(resources "")
  foreach(path IN LISTS files)
    file(RELATIVE_PATH below ${folder} ${path})
    if("/${below}" MATCHES "/(forms/[^/]+\\.form|resources/.+)$")
      string(APPEND entries "<file alias=\"${CMAKE_MATCH_1}\">${path}</file>\n")
      list(APPEND resources ${path})
    endif()
  endforeach()
  if(resources)
    set(stem ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources)
    file(CONFIGURE OUTPUT ${stem}.qrc CONTENT "<RCC><qresource>\n${entries}</qresource></RCC>\n")
    add_custom_command(OUTPUT ${stem}.cpp DEPENDS ${stem}.qrc ${resources} VERBATIM
                       COMMAND Qt6::rcc --format-version 1 --name ${name} --output ${stem}.cpp ${stem}.qrc)
    list(APPEND sources ${stem}.cpp)
  endif()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Makes `target` the holder of a precompiled header, which others take with pelmora_precompiled.
# It names no path of the project, so that several checkouts can share one ccache.
function(pelmora_precompile target)
  cmake_parse_arguments(arg "" "" "HEADERS;USES" ${ARGN})
  add_library(${target} OBJECT ${PROJECT_SOURCE_DIR}/cmake/anchor.cpp)
  target_link_libraries(${target} PUBLIC ${arg_USES})
  list(TRANSFORM arg_HEADERS REPLACE ".+" "<\\0>")
  target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
endfunction()

function(pelmora_precompiled target holder)
  target_precompile_headers(${target} REUSE_FROM ${holder})
  target_link_libraries(${target} PRIVATE $<TARGET_PROPERTY:${holder},INTERFACE_LINK_LIBRARIES>)
endfunction()

# pelmora_floor(<target> <folder> [SHARED] [NO_WIDGETS] [EXCEPT <subfolder or file>...] USES <target>...)
#
# The floor's include directory holds nothing but a link to its folder, so a wrong include does not build.
function(pelmora_floor target folder)
  cmake_parse_arguments(arg "SHARED;NO_WIDGETS" "" "USES;EXCEPT" ${ARGN})
  pelmora_sources(sources ${target} ${PROJECT_SOURCE_DIR}/src/${folder} EXCEPT ${arg_EXCEPT})
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/anchor.cpp)
  endif()

  set(includes ${PROJECT_BINARY_DIR}/include/${target})
  cmake_path(GET folder PARENT_PATH parent)
  file(MAKE_DIRECTORY ${includes}/${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${includes}/${folder} SYMBOLIC)

  if(arg_SHARED)
    add_library(${target} SHARED ${sources})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME pelmora_${target} DEFINE_SYMBOL "")
    target_link_options(${target} PRIVATE LINKER:--no-undefined LINKER:-Bsymbolic-functions)
  else()
    add_library(${target} OBJECT ${sources})
    target_sources(${target} INTERFACE
                   $<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,OBJECT_LIBRARY>>:$<TARGET_OBJECTS:${target}>>)
  endif()
  target_include_directories(${target} PUBLIC ${includes})
  target_link_libraries(${target} PUBLIC ${arg_USES})
  if(arg_NO_WIDGETS)
    pelmora_precompiled(${target} core_headers)
  else()
    pelmora_precompiled(${target} widget_headers)
  endif()
endfunction()
