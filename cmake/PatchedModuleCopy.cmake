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

# Makes a patched copy in the folder TO of each framework module that has a
# folder of patches in PATCHES (PATCHES/<module>/*.patch, applied in the
# order of their names), and tells the caller's scope where each copy is
# (NOCTAVELLE_PATCHED_<module>) and a digest of every patch
# (NOCTAVELLE_FRAMEWORK_PATCHES_ID). A module's folder is the one its
# `juce::<module>` target names.
function(noctavelle_patch_framework_modules)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "PATCHES;TO" "")
    # Globbed on every build, so that a patch or a module folder added or
    # removed configures again without being asked to.
    file(GLOB modules LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE "${arg_PATCHES}" "${arg_PATCHES}/*")
    set(stamps "")
    foreach(module IN LISTS modules)
        file(GLOB patches CONFIGURE_DEPENDS "${arg_PATCHES}/${module}/*.patch")
        list(SORT patches)
        get_target_property(module_path juce::${module} INTERFACE_JUCE_MODULE_PATH)
        # The framework's own files too: an update of its package configures
        # again and the copy is made from the new files.
        file(GLOB_RECURSE module_files LIST_DIRECTORIES false CONFIGURE_DEPENDS "${module_path}/${module}/*")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches} ${module_files})
        set(copy "${arg_TO}/${module}")
        noctavelle_patched_module_copy(FROM "${module_path}/${module}" FILES ${module_files} PATCHES ${patches} TO "${copy}")
        set(NOCTAVELLE_PATCHED_${module} "${copy}" PARENT_SCOPE)
        # What the compiles are told: the patches, each by its digest.
        set(stamp "${module_path}/${module} ${JUCE_VERSION}")
        foreach(patch IN LISTS patches)
            file(SHA256 "${patch}" digest)
            string(APPEND stamp " ${digest}")
        endforeach()
        string(APPEND stamps "${stamp};")
    endforeach()
    # The patched headers are reached through the same include roots as the
    # unpatched ones would be, so the command lines would not tell them apart:
    # a compiler cache shared with another build (ccache keys on the command
    # line and on the headers a first compile read, here the system's), or
    # make after a patch changed, would reuse objects built against other
    # headers. A definition naming the patches makes every command line differ.
    string(SHA256 id "${stamps}")
    string(SUBSTRING "${id}" 0 16 id)
    set(NOCTAVELLE_FRAMEWORK_PATCHES_ID "${id}" PARENT_SCOPE)
endfunction()
