# `cmake --install build [--prefix DIR]`. The parts find each other by relative paths, so the prefix can be moved.

get_directory_property(targets DIRECTORY src BUILDSYSTEM_TARGETS)
foreach(target IN LISTS targets)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY" OR target STREQUAL "module")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION lib/pelmora)
  endif()
endforeach()

set_target_properties(pelmora PROPERTIES INSTALL_RPATH "$ORIGIN/../lib/pelmora")
install(TARGETS pelmora RUNTIME DESTINATION bin)
install(FILES src/host/pelmora.desktop DESTINATION share/applications)
