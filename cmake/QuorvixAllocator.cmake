# The memory allocator that the programs link in place of the C library's: parsing mail makes
# and frees millions of small blocks (most of them inside GMime and GLib), which Debian's mimalloc
# and jemalloc serve faster than glibc's malloc, with less fragmentation as the result grid grows
# (bench/README.md has the figures). Linked as a shared library, it replaces malloc and free for
# the whole process, the libraries included. jemalloc is the default: as fast as mimalloc within
# 1 to 2 %, and, unlike mimalloc, it grows and shrinks a block of hundreds of megabytes (the text
# of one huge message) in place, so that such a message costs no more memory than with the C
# library's allocator (bench/memory/message_memory.sh).
#
# The sanitizer build keeps the C library's allocator: AddressSanitizer brings its own.
set(QUORVIX_ALLOCATOR "jemalloc" CACHE STRING
    "Allocator the programs link: mimalloc, jemalloc or system (the C library's)")
set_property(CACHE QUORVIX_ALLOCATOR PROPERTY STRINGS mimalloc jemalloc system)

set(quorvix_allocator ${QUORVIX_ALLOCATOR})
if(QUORVIX_SANITIZE OR QUORVIX_FUZZ)
    set(quorvix_allocator system)
endif()

# An allocator is linked even though the program names none of its functions.
set(CMAKE_LINK_LIBRARY_USING_quorvix_always
    "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_quorvix_always_SUPPORTED TRUE)

if(quorvix_allocator STREQUAL "mimalloc")
    find_package(mimalloc 2.0 REQUIRED CONFIG)
    set(quorvix_allocator_target mimalloc)
elseif(quorvix_allocator STREQUAL "jemalloc")
    pkg_check_modules(JEMALLOC REQUIRED IMPORTED_TARGET jemalloc)
    # The library file itself: the feature that keeps it linked applies to no interface target.
    set(quorvix_allocator_target ${JEMALLOC_LINK_LIBRARIES})
elseif(NOT quorvix_allocator STREQUAL "system")
    message(FATAL_ERROR "QUORVIX_ALLOCATOR must be mimalloc, jemalloc or system, not "
                        "${quorvix_allocator}")
endif()
message(STATUS "Allocator of the programs: ${quorvix_allocator}")

# Links the chosen allocator into the executable `target`.
function(quorvix_link_allocator target)
    if(quorvix_allocator_target)
        target_link_libraries(${target} PRIVATE
            "$<LINK_LIBRARY:quorvix_always,${quorvix_allocator_target}>")
    endif()
endfunction()
