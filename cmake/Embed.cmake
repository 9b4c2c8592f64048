# sea_embed_resources(<target> FUNCTION <name> FILES <file>...)
#
# Stores the files in <target> at build time. The target gets a generated
# source that defines, in the global namespace,
#   std::span<const harbor::Resource> <name>();
# returning one {file name without its folder, bytes} per file, in the order
# given, and a generated header <name>.h that declares it, on the include
# path of the target and of what links it (a program's tests read its
# files too). Both are made again whenever a file or the generator changes.
# The target must link harbor_core, whose header declares harbor::Resource.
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

  # A folder of its own per target, so two targets' headers of one name
  # never meet on an include path.
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources")
  set(source "${folder}/${arg_FUNCTION}.cpp")
  set(header "${folder}/${arg_FUNCTION}.h")
  file(MAKE_DIRECTORY "${folder}")
  add_custom_command(
    OUTPUT "${source}" "${header}"
    COMMAND sea_embed "${arg_FUNCTION}" "${source}" "${header}" ${files}
    DEPENDS sea_embed ${files}
    COMMENT "Storing ${shown} in ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${source}" "${header}")
  target_include_directories(${target} PUBLIC "${folder}")
endfunction()
