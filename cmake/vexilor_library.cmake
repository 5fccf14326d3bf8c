# vexilor_library(<name> [FILES file...] [EXCLUDE file...] [LINKS target...])
#
# A library of the current folder: its FILES, or every .cpp and .h of the folder but those in
# EXCLUDE. Its headers are linked into an include root of the library's own in the build
# folder, under the path they have from the repository root, and that root is the only
# include folder the library hands on. Code therefore finds the headers of what its target
# links and no others: an include of a folder that lies above does not compile, in a source
# or in a header, since every header is also compiled alone against its own library.
function(vexilor_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FILES;EXCLUDE;LINKS")
  if(arg_FILES)
    set(files ${arg_FILES})
  else()
    file(GLOB files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp *.h)
    foreach(excluded IN LISTS arg_EXCLUDE)
      list(REMOVE_ITEM files ${excluded})
    endforeach()
  endif()

  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  set(sources "")
  set(headers "")
  foreach(file IN LISTS files)
    # A path that climbs out of the including file's folder would get round the include root.
    file(STRINGS ${file} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\.")
    if(climbing)
      message(FATAL_ERROR "${folder}/${file}: include headers from the repository root: ${climbing}")
    endif()
    if(file MATCHES "\\.h$")
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${root}/${folder}/${file} SYMBOLIC)
      list(APPEND headers ${root}/${folder}/${file})
    else()
      list(APPEND sources ${file})
    endif()
  endforeach()

  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${arg_LINKS} PRIVATE vexilor_warnings)
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_LINKS})
    set(scope INTERFACE)
  endif()
  target_sources(${name} ${scope} FILE_SET HEADERS BASE_DIRS ${root} FILES ${headers})
  set_target_properties(${name} PROPERTIES VERIFY_INTERFACE_HEADER_SETS ON)
  add_dependencies(vexilor_headers ${name}_verify_interface_header_sets)
endfunction()
