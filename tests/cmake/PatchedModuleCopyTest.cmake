# The patched copy of a framework module is made again when the module's own
# files or the list of patches change, and kept when nothing did; a plain
# build notices the change by itself. The rule runs as the program's configure
# step runs it: a small project calls the same function on a small module and
# is configured and built for real. Last, the program's own build is checked
# to compile against the copies its configure made.
#   cmake -DSOURCE=<project> -DBUILD=<project's build> -DWORK=<folder> -DGENERATOR=<generator>
#         -DNOCTAVELLE_PATCH_PROGRAM=<patch> -P PatchedModuleCopyTest.cmake
cmake_minimum_required(VERSION 3.22)
set(module "${WORK}/framework/fake_module")
set(patch_folder "${WORK}/patches/fake_module")
set(probe "${WORK}/build")
set(copy "${probe}/framework-patched/fake_module")
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${module}/a.h" "one\ntwo\n")
file(WRITE "${module}/sub/b.h" "three\n")

function(write_patch name hunk)
    file(WRITE "${patch_folder}/${name}" "--- a/a.h\n+++ b/a.h\n${hunk}")
endfunction()
write_patch(1-upper.patch "@@ -2 +2 @@\n-two\n+TWO\n")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed:\n${output}")
    endif()
endfunction()

function(configure)
    run("${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/patched-module-probe" -B "${probe}" -G "${GENERATOR}"
        "-DSOURCE=${SOURCE}" "-DFRAMEWORK=${WORK}/framework" "-DPATCHES=${WORK}/patches"
        "-DNOCTAVELLE_PATCH_PROGRAM=${NOCTAVELLE_PATCH_PROGRAM}")
endfunction()

# What a person runs after editing a patch: the build configures again by
# itself when it must.
function(build)
    run("${CMAKE_COMMAND}" --build "${probe}")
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

# Where the configure said each copy is, and the digest the compiles carry.
function(read_probe id_variable)
    include("${probe}/probe.cmake")
    if(NOT told_fake_module STREQUAL copy)
        message(FATAL_ERROR "the configure points the module at '${told_fake_module}', not at its copy")
    endif()
    set(${id_variable} "${told_id}" PARENT_SCOPE)
    set(told_second_module "${told_second_module}" PARENT_SCOPE)
endfunction()

configure()
expect("the first configure" TRUE)
expect_text(a.h "one\nTWO\n")
read_probe(first_id)

build()
expect("a build with nothing changed" FALSE)
configure()
expect("a configure with nothing changed" FALSE)

file(WRITE "${module}/sub/b.h" "three, updated\n")
build()
expect("a module file changed" TRUE)
expect_text(sub/b.h "three, updated\n")

# A Debian update may keep the version and the file times of the framework:
# a configure still sees the new contents.
file(WRITE "${module}/sub/b.h" "three, updated again\n")
run(touch -d "2000-01-01" "${module}/sub/b.h")
configure()
expect("a module file changed under an old time" TRUE)
expect_text(sub/b.h "three, updated again\n")
file(TIMESTAMP "${copy}/sub/b.h" year "%Y")
if(year STREQUAL "2000")
    message(FATAL_ERROR "the copy kept the framework's old file time: make would not rebuild against it")
endif()

file(WRITE "${module}/c.h" "new\n")
build()
expect("a module file added" TRUE)
expect_text(c.h "new\n")

file(REMOVE "${module}/c.h")
build()
expect("a module file removed" TRUE)

write_patch(2-first.patch "@@ -1 +1 @@\n-one\n+ONE\n")
build()
expect("a patch added" TRUE)
expect_text(a.h "ONE\nTWO\n")
read_probe(id)
if(id STREQUAL first_id)
    message(FATAL_ERROR "a patch added left the compiles' digest as it was")
endif()

file(RENAME "${patch_folder}/2-first.patch" "${patch_folder}/0-first.patch")
build()
expect("a patch renamed" TRUE)

write_patch(0-first.patch "@@ -1 +1 @@\n-one\n+One\n")
build()
expect("a patch changed" TRUE)
expect_text(a.h "One\nTWO\n")

file(REMOVE "${patch_folder}/0-first.patch")
build()
expect("a patch removed" TRUE)
expect_text(a.h "one\nTWO\n")
read_probe(id)
if(NOT id STREQUAL first_id)
    message(FATAL_ERROR "the same patches gave the compiles another digest")
endif()

build()
expect("a second build with nothing changed" FALSE)

# A module that gets its first patch.
file(WRITE "${WORK}/framework/second_module/d.h" "four\n")
file(WRITE "${WORK}/patches/second_module/1-upper.patch" "--- a/d.h\n+++ b/d.h\n@@ -1 +1 @@\n-four\n+FOUR\n")
build()
read_probe(id)
if(NOT told_second_module STREQUAL "${probe}/framework-patched/second_module")
    message(FATAL_ERROR "a module's first patch made no copy of it")
endif()
file(READ "${told_second_module}/d.h" got)
if(NOT got STREQUAL "FOUR\n")
    message(FATAL_ERROR "the new module's copy holds '${got}'")
endif()

# The program's own build: every include root that holds a patched module
# leads to that module's copy, never to the framework's own folder.
file(GLOB patched_modules LIST_DIRECTORIES true RELATIVE "${SOURCE}/framework-patches" "${SOURCE}/framework-patches/*")
if(NOT patched_modules)
    message(FATAL_ERROR "no folder of patches in ${SOURCE}/framework-patches")
endif()
foreach(name IN LISTS patched_modules)
    if(NOT EXISTS "${BUILD}/framework-patched/${name}.stamp")
        message(FATAL_ERROR "the program's configure made no patched copy of ${name}")
    endif()
    file(GLOB links "${BUILD}/framework/*/${name}")
    if(NOT links)
        message(FATAL_ERROR "no include root of the program holds ${name}")
    endif()
    foreach(link IN LISTS links)
        file(READ_SYMLINK "${link}" target)
        if(NOT target STREQUAL "${BUILD}/framework-patched/${name}")
            message(FATAL_ERROR "${link} leads to ${target}, not to the patched copy")
        endif()
    endforeach()
endforeach()
