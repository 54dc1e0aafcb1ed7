# The patched copy of a framework module is made again when the module's own
# files or the list of patches change, and kept when nothing did.
#   cmake -DSOURCE=<project> -DWORK=<empty folder> -DNOCTAVELLE_PATCH_PROGRAM=<patch> -P PatchedModuleCopyTest.cmake
include("${SOURCE}/cmake/PatchedModuleCopy.cmake")

set(module "${WORK}/framework/fake_module")
set(patch_folder "${WORK}/patches")
set(copy "${WORK}/patched/fake_module")
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${module}/a.h" "one\ntwo\n")
file(WRITE "${module}/sub/b.h" "three\n")
file(MAKE_DIRECTORY "${WORK}/patched")

function(write_patch name hunk)
    file(WRITE "${patch_folder}/${name}" "--- a/a.h\n+++ b/a.h\n${hunk}")
endfunction()
write_patch(1-upper.patch "@@ -2 +2 @@\n-two\n+TWO\n")

# As the project's configure step does it.
function(configure)
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${module}/*")
    file(GLOB patches "${patch_folder}/*.patch")
    list(SORT patches)
    noctavelle_patched_module_copy(FROM "${module}" FILES ${files} PATCHES ${patches} TO "${copy}")
endfunction()

# A mark left in the copy survives only as long as the copy is kept.
function(expect what remade)
    if(EXISTS "${copy}/mark")
        set(kept TRUE)
    else()
        set(kept FALSE)
    endif()
    if(remade AND kept)
        message(FATAL_ERROR "${what}: the copy was kept")
    elseif(NOT remade AND NOT kept)
        message(FATAL_ERROR "${what}: the copy was made again")
    endif()
    file(WRITE "${copy}/mark" "")
endfunction()

function(expect_text file text)
    file(READ "${copy}/${file}" got)
    if(NOT got STREQUAL text)
        message(FATAL_ERROR "${file} holds '${got}', not '${text}'")
    endif()
endfunction()

configure()
expect("the first configure" TRUE)
expect_text(a.h "one\nTWO\n")

configure()
expect("a configure with nothing changed" FALSE)

# A Debian update may keep the version and file times of the framework.
file(WRITE "${module}/sub/b.h" "three, updated\n")
execute_process(COMMAND touch -d "2000-01-01" "${module}/sub/b.h" COMMAND_ERROR_IS_FATAL ANY)
configure()
expect("a module file changed" TRUE)
expect_text(sub/b.h "three, updated\n")
file(TIMESTAMP "${copy}/sub/b.h" year "%Y")
if(year STREQUAL "2000")
    message(FATAL_ERROR "the copy kept the framework's old file time: make would not rebuild against it")
endif()

file(WRITE "${module}/c.h" "new\n")
configure()
expect("a module file added" TRUE)
expect_text(c.h "new\n")

file(REMOVE "${module}/c.h")
configure()
expect("a module file removed" TRUE)

write_patch(2-first.patch "@@ -1 +1 @@\n-one\n+ONE\n")
configure()
expect("a patch added" TRUE)
expect_text(a.h "ONE\nTWO\n")

file(RENAME "${patch_folder}/2-first.patch" "${patch_folder}/0-first.patch")
configure()
expect("a patch renamed" TRUE)

file(REMOVE "${patch_folder}/0-first.patch")
configure()
expect("a patch removed" TRUE)
expect_text(a.h "one\nTWO\n")

configure()
expect("a second configure with nothing changed" FALSE)
