# Compiles a file of the tree into a target as a constant:
#   TEXT:   std::string_view <namespace>::<name>              (a page script)
#   BINARY: std::span<const unsigned char> <namespace>::<name> (an icon)
# so such files stay readable files and are still part of the executable.
function(tembu_embed_file target kind file namespace name)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -DKIND=${kind} -DIN=${file} -DOUT=${out} -DNS=${namespace} -DNAME=${name}
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedStep.cmake"
    DEPENDS "${file}" "${PROJECT_SOURCE_DIR}/cmake/EmbedStep.cmake"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
