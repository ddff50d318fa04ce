# The rooms of quorvix_core (src/core/README.md says what each holds and which rooms it may use).
#
# quorvix_core_room(<room> [USES <room>...] [LINK <target_link_libraries arguments>...]
#                   SOURCES <files...>)
#
# Builds the room's folder, src/core/<room>, as the static library quorvix_core_<room> ("/"
# becomes "_": export/orders gives quorvix_core_export_orders), linked to the rooms it USES and
# to the libraries after LINK, and adds it to quorvix_core. Every room waits for the include
# check (quorvix_core_rooms_check), which compares the declared uses with the table of the README
# and with the include lines of every file under src/core.

function(quorvix_core_room_target out room)
    string(REPLACE "/" "_" name "${room}")
    set(${out} "quorvix_core_${name}" PARENT_SCOPE)
endfunction()

function(quorvix_core_room room)
    cmake_parse_arguments(PARSE_ARGV 1 R "" "" "USES;LINK;SOURCES")
    if(NOT R_SOURCES)
        message(FATAL_ERROR "quorvix_core_room(${room}): SOURCES is required")
    endif()
    quorvix_core_room_target(target "${room}")
    add_library(${target} STATIC ${R_SOURCES})
    target_include_directories(${target} PUBLIC ${QUORVIX_CORE_SOURCE_DIR}
                                                ${QUORVIX_CORE_BINARY_DIR})
    target_link_libraries(${target} PUBLIC quorvix_flags Qt6::Core)
    foreach(used IN LISTS R_USES)
        quorvix_core_room_target(used_target "${used}")
        target_link_libraries(${target} PUBLIC ${used_target})
    endforeach()
    if(R_LINK)
        target_link_libraries(${target} ${R_LINK})
    endif()
    add_dependencies(${target} quorvix_core_rooms_check)
    target_link_libraries(quorvix_core INTERFACE ${target})

    # One line per room for the check: "<room>: <used room> ...".
    list(JOIN R_USES " " uses)
    set_property(GLOBAL APPEND_STRING PROPERTY QUORVIX_CORE_ROOMS "${room}: ${uses}\n")
endfunction()

# Writes the declared rooms for the check; call after every room is declared.
function(quorvix_core_write_rooms file)
    get_property(rooms GLOBAL PROPERTY QUORVIX_CORE_ROOMS)
    file(CONFIGURE OUTPUT "${file}" CONTENT "${rooms}" @ONLY)
endfunction()
