# The host tools of a cross build (the browser's): the sound synthesizer, the level checker,
# the level report, the icon painter and the translations' tool run on the machine that
# builds, so they come from a native build of this tree.
# -DVELMO_HOST_TOOLS=<native build>/velmo_host_tools.cmake names the tools of a native
# build made before (any native build of this tree writes that file); without it, one is
# configured and built here, under host-tools/, with the machine's own compiler.
set(VELMO_HOST_TOOLS "" CACHE FILEPATH "velmo_host_tools.cmake of a native build of this tree")
if(VELMO_HOST_TOOLS)
  include(${VELMO_HOST_TOOLS})
  foreach(tool synth level_check level_report paint_icon translations)
    if(NOT TARGET host_${tool})
      message(FATAL_ERROR "${VELMO_HOST_TOOLS} does not name the host tool ${tool}")
    endif()
  endforeach()
else()
  include(ExternalProject)
  set(host_dir ${CMAKE_BINARY_DIR}/host-tools)
  set(host_tools "")
  foreach(tool synth level_check level_report paint_icon translations)
    list(APPEND host_tools ${host_dir}/tools/${tool}/${tool})
  endforeach()
  # The native build's own environment: no cross compiler, no toolchain file.
  ExternalProject_Add(velmo_host_build
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${host_dir}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX
                      ${CMAKE_COMMAND} -G ${CMAKE_GENERATOR} -S <SOURCE_DIR> -B <BINARY_DIR>
                      -DVELMO_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${host_tools})
  foreach(tool synth level_check level_report paint_icon translations)
    add_executable(host_${tool} IMPORTED GLOBAL)
    set_target_properties(host_${tool} PROPERTIES IMPORTED_LOCATION ${host_dir}/tools/${tool}/${tool})
    add_dependencies(host_${tool} velmo_host_build)
  endforeach()
endif()
set(VELMO_SYNTH host_synth)
set(VELMO_LEVEL_CHECK host_level_check)
set(VELMO_LEVEL_REPORT host_level_report)
set(VELMO_PAINT_ICON host_paint_icon)
set(VELMO_TRANSLATIONS host_translations)
