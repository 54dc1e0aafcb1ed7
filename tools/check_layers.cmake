# Fails when a file of the engine layer includes the GUI, the roll, hosting or
# the composition root. Run by the build (target layer_check) and by CTest:
#   cmake -DSOURCE_DIR=<repo>/source -P tools/check_layers.cmake
#
# The engine layer: the note model and store, the renderer and recorder, the
# state document, the instruments' engines, the generators' algorithms, the
# file codecs and the settings. Their GUI parts live under gui/.
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "check_layers: pass -DSOURCE_DIR=<repo>/source")
endif()

set(engine_folders engine settings instruments generators files)
set(gui_subfolders)
set(forbidden_patterns
    "#include[ \t]*[\"<]editor/"
    "#include[ \t]*[\"<]pianoroll/"
    "#include[ \t]*[\"<]hosting/"
    "#include[ \t]*[\"<]plugin/"
    "#include[ \t]*[\"<]juce_gui_")

set(violations "")
foreach(folder IN LISTS engine_folders)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(path IN LISTS files)
        file(RELATIVE_PATH relative "${SOURCE_DIR}" "${path}")
        set(skipped FALSE)
        foreach(gui IN LISTS gui_subfolders)
            if(relative MATCHES "^${gui}/")
                set(skipped TRUE)
            endif()
        endforeach()
        if(skipped)
            continue()
        endif()
        file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            string(STRIP "${line}" line)
            string(REGEX REPLACE "^#[ \t]*include" "#include" line "${line}")
            foreach(pattern IN LISTS forbidden_patterns)
                if(line MATCHES "${pattern}")
                    list(APPEND violations "source/${relative}: ${line}")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "The engine layer includes the GUI, the roll, hosting or the processor:\n  ${text}")
endif()
message(STATUS "Layer check: the engine layer includes no GUI, roll, hosting or processor header")
