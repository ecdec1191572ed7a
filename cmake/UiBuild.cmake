# Builds the UI (ui/, a static single-page app) into this build folder, with
# the production or the demo build settings. Sets out_dir to the site's folder
# and stamp_var to a file that changes whenever the site was rebuilt.
function(tembu_build_ui settings out_dir stamp_var)
  find_program(NPM_EXECUTABLE npm REQUIRED)
  if(settings STREQUAL "demo")
    set(script build:demo)
  elseif(settings STREQUAL "production")
    set(script build)
  else()
    message(FATAL_ERROR "TEMBU_UI_SETTINGS must be production or demo, not ${settings}")
  endif()

  set(ui "${PROJECT_SOURCE_DIR}/ui")
  set(output "${PROJECT_BINARY_DIR}/ui-build")
  set(stamp "${PROJECT_BINARY_DIR}/ui-build.stamp")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ui}/routes/*" "${ui}/lib/*" "${ui}/static/*" "${ui}/tools/*")
  file(GLOB top_level CONFIGURE_DEPENDS "${ui}/*.*" "${ui}/.env*")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -E env "TEMBU_UI_OUT=${output}" "${NPM_EXECUTABLE}" --prefix "${ui}" run --silent ${script}
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${sources} ${top_level}
    COMMENT "Building the UI with its ${settings} settings"
    VERBATIM)
  set(${out_dir} "${output}" PARENT_SCOPE)
  set(${stamp_var} "${stamp}" PARENT_SCOPE)
endfunction()
