# Build boundaries between the layers and subsystems.
#
# Every library sees the source tree only through a folder of its own under
# build/layers/<name>/ that links to the folders it may include: the engine and the
# subsystems it was declared to depend on (and theirs, transitively). An include of
# anything else is "No such file" at compile time, so a wrong include fails the build.

set(QUILLFIRE_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

# quillfire_view(<view> <folder>...): a folder of links named after the source folders.
# A folder that holds another layer's folder (game/app holds game/app/boot and
# game/app/database) is linked file by file, leaving that layer out.
function(quillfire_view view)
  set(root ${QUILLFIRE_LAYER_ROOT}/${view})
  file(REMOVE_RECURSE ${root})
  foreach(folder ${ARGN})
    string(MAKE_C_IDENTIFIER ${folder} key)
    get_property(exclude GLOBAL PROPERTY QUILLFIRE_FOLDER_EXCLUDE_${key})
    if(exclude)
      file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
           ${PROJECT_SOURCE_DIR}/${folder}/*.h)
      list(FILTER files EXCLUDE REGEX "${exclude}")
    else()
      set(files ${folder})
    endif()
    foreach(file ${files})
      get_filename_component(parent ${root}/${file} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${file} ${root}/${file} SYMBOLIC)
    endforeach()
  endforeach()
endfunction()

# quillfire_layer(<name> SOURCES <dir> [EXCLUDE <regex>] DEPENDS <layer>...)
# Builds quillfire_<name> from the .cpp files under <dir>, seeing <dir>, the engine and the
# folders of its dependencies. The folder list of each layer is kept in a global property
# so that layers above see the whole closure below them.
function(quillfire_layer name)
  cmake_parse_arguments(LAYER "" "SOURCES;EXCLUDE" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${LAYER_SOURCES}/*.cpp)
  if(LAYER_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${LAYER_EXCLUDE}")
    string(MAKE_C_IDENTIFIER ${LAYER_SOURCES} key)
    set_property(GLOBAL PROPERTY QUILLFIRE_FOLDER_EXCLUDE_${key} "${LAYER_EXCLUDE}")
  endif()
  set(folders ${LAYER_SOURCES})
  set(libraries)
  foreach(dep ${LAYER_DEPENDS})
    get_property(dep_folders GLOBAL PROPERTY QUILLFIRE_LAYER_FOLDERS_${dep})
    list(APPEND folders ${dep_folders})
    list(APPEND libraries quillfire_${dep})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_property(GLOBAL PROPERTY QUILLFIRE_LAYER_FOLDERS_${name} ${folders})

  quillfire_view(${name} ${folders})
  add_library(quillfire_${name} STATIC ${sources})
  target_include_directories(quillfire_${name} PRIVATE ${QUILLFIRE_LAYER_ROOT}/${name})
  target_link_libraries(quillfire_${name} PUBLIC quillfire_engine ${libraries})
endfunction()
