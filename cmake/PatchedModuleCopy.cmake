# Makes COPY, a folder named as FROM, a copy of the framework module folder
# FROM (whose files are FILES) with PATCHES applied in the order given, using the `patch` program
# NOCTAVELLE_PATCH_PROGRAM names. The copy is made again only when it was
# made from other module files or another list of patches: a patch's
# contents, order, addition or removal, or an update of the framework that
# changes, adds or removes a module file (a Debian update may keep the
# framework's version number). A second configure with nothing changed keeps
# the copy, so make has nothing to redo. A patch that does not apply stops
# the configure step with its name.
function(noctavelle_patched_module_copy)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "FROM;TO" "FILES;PATCHES")
    set(listing "")
    foreach(file IN LISTS arg_FILES)
        file(SHA256 "${file}" digest)
        file(RELATIVE_PATH name "${arg_FROM}" "${file}")
        string(APPEND listing "${name} ${digest}\n")
    endforeach()
    string(SHA256 module_digest "${listing}")
    set(stamp "${arg_FROM} ${module_digest}\n")
    foreach(patch IN LISTS arg_PATCHES)
        file(SHA256 "${patch}" digest)
        string(APPEND stamp "${digest}\n")
    endforeach()

    set(old_stamp "")
    if(EXISTS "${arg_TO}.stamp")
        file(READ "${arg_TO}.stamp" old_stamp)
    endif()
    if(old_stamp STREQUAL stamp AND IS_DIRECTORY "${arg_TO}")
        return()
    endif()

    get_filename_component(parent "${arg_TO}" DIRECTORY)
    file(REMOVE_RECURSE "${arg_TO}" "${arg_TO}.stamp")
    file(COPY "${arg_FROM}" DESTINATION "${parent}")
    # The copy keeps the framework's own file times, which may be older than
    # objects built against the copy before: new times make make rebuild
    # them (a compiler cache still reuses what the same headers gave).
    file(GLOB_RECURSE copied LIST_DIRECTORIES false "${arg_TO}/*")
    file(TOUCH_NOCREATE ${copied})
    foreach(patch IN LISTS arg_PATCHES)
        execute_process(COMMAND "${NOCTAVELLE_PATCH_PROGRAM}" --batch --forward --no-backup-if-mismatch
                                -p1 -d "${arg_TO}" -i "${patch}"
                        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${patch} does not apply to ${arg_FROM}:\n${output}")
        endif()
    endforeach()
    # Written last: a copy cut short by an error is made again next time.
    file(WRITE "${arg_TO}.stamp" "${stamp}")
endfunction()
