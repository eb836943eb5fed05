# The game is built as a stack of layers, each one static library over its source folders.
# A layer links only the layers it names (and so theirs), and the build checks every quoted
# include of its folders against that list: an include that points up or sideways fails the
# build with the file, the line and the layers it may use.
#
#   spades_layer(<name> DIRS <folder>... [USES <layer>...] [LINKS <library>...])
#
# makes the target spades_<name> from the .cpp files of the folders under src/ (each folder
# alone; app/sdl is not part of app).
set(SPADES_CHECK_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)
set(SPADES_LAYERS "" CACHE INTERNAL "")

function(spades_layer name)
    cmake_parse_arguments(L "" "" "DIRS;USES;LINKS" ${ARGN})
    set(src ${PROJECT_SOURCE_DIR}/src)
    set(sources "")
    set(files "")
    foreach(dir ${L_DIRS})
        file(GLOB cpp CONFIGURE_DEPENDS ${src}/${dir}/*.cpp)
        file(GLOB hdr CONFIGURE_DEPENDS ${src}/${dir}/*.h)
        list(APPEND sources ${cpp})
        list(APPEND files ${cpp} ${hdr})
    endforeach()

    set(target spades_${name})
    if(sources)
        add_library(${target} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(${target} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${target} ${scope} ${src})
    set(visible ${L_DIRS})
    foreach(use ${L_USES})
        target_link_libraries(${target} ${scope} spades_${use})
        get_property(below GLOBAL PROPERTY SPADES_DIRS_${use})
        list(APPEND visible ${below})
    endforeach()
    if(L_LINKS)
        target_link_libraries(${target} ${scope} ${L_LINKS})
    endif()
    list(REMOVE_DUPLICATES visible)
    set_property(GLOBAL PROPERTY SPADES_DIRS_${name} ${visible})

    string(REPLACE ";" "," dirs_arg "${L_DIRS}")
    string(REPLACE ";" "," visible_arg "${visible}")
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DLAYER=${name} -DSRC=${src} -DDIRS=${dirs_arg}
                -DVISIBLE=${visible_arg} -DSTAMP=${stamp} -P ${SPADES_CHECK_INCLUDES}
        DEPENDS ${files} ${SPADES_CHECK_INCLUDES}
        COMMENT "Checking the includes of the ${name} layer"
        VERBATIM)
    add_custom_target(${target}_includes ALL DEPENDS ${stamp})
    add_dependencies(${target} ${target}_includes)
    set(SPADES_LAYERS ${SPADES_LAYERS} ${target} CACHE INTERNAL "")
endfunction()
