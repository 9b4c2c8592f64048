# sea_embed_resources(<target> FUNCTION <name> FILES <file>...)
#
# Stores the files in <target> at build time. The target gets a generated
# source that defines, in the global namespace,
#   std::span<const harbor::Resource> <name>();
# returning one {file name without its folder, bytes} per file, in the order
# given. The source is made again whenever a file or the generator changes.
# The target must link harbor, whose header declares harbor::Resource;
# callers declare the function themselves.
function(sea_embed_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FUNCTION" "FILES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "sea_embed_resources: unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_FUNCTION MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "sea_embed_resources: FUNCTION must be a C++ identifier, got '${arg_FUNCTION}'")
  endif()
  if(NOT arg_FILES)
    message(FATAL_ERROR "sea_embed_resources: no FILES given for ${target}")
  endif()

  set(files "")
  set(names "")
  foreach(file IN LISTS arg_FILES)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    cmake_path(GET file FILENAME name)
    list(APPEND files "${file}")
    list(APPEND names "${name}")
  endforeach()
  list(JOIN names ", " shown)

  set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_${arg_FUNCTION}.cpp")
  add_custom_command(
    OUTPUT "${source}"
    COMMAND sea_embed "${arg_FUNCTION}" "${source}" ${files}
    DEPENDS sea_embed ${files}
    COMMENT "Storing ${shown} in ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${source}")
endfunction()
