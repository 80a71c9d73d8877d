# Each layer's library sees its headers through a folder of its own in the build tree, which
# holds only that layer: a library's sources find the headers of the layers it links and no
# others, so an include across the layers does not build.
#
# votri_layer(<target> <path>...) makes the headers below src/<path> those of <target>; a
# path is a folder of src/ or, for a layer with other layers below its folder, one header.
function(votri_layer target)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
