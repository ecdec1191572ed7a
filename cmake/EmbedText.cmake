# Turns a text file (a page script) into a C++ source that defines
#   std::string_view <namespace>::<name>
# so scripts stay readable files in the tree and are still compiled in.
function(tembu_embed_text target file namespace name)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -DIN=${file} -DOUT=${out} -DNS=${namespace} -DNAME=${name}
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedTextStep.cmake"
    DEPENDS "${file}" "${PROJECT_SOURCE_DIR}/cmake/EmbedTextStep.cmake"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()

# The same for a small binary file (an icon): defines
#   std::span<const unsigned char> <namespace>::<name>
function(tembu_embed_binary target file namespace name)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -DIN=${file} -DOUT=${out} -DNS=${namespace} -DNAME=${name}
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedBinaryStep.cmake"
    DEPENDS "${file}" "${PROJECT_SOURCE_DIR}/cmake/EmbedBinaryStep.cmake"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
