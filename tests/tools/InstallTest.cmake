# cmake --install, staged under a temporary DESTDIR: the plug-in lands in its VST folder and
# the factory presets under the preset base folder, with nothing else in the way.
#   cmake -DBUILD_DIR=... -DVST_DIR=... -DPRESET_DIR=... -DSTAGE=... -P InstallTest.cmake

file(REMOVE_RECURSE "${STAGE}")
set(ENV{DESTDIR} "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(expected
    "${VST_DIR}/Pilkator.so"
    "${PRESET_DIR}/Factory Presets/01_Master/01_Default.pilkpreset"
    "${PRESET_DIR}/Factory Presets/05_Mix Bus/03_Peak Catcher.pilkpreset")
foreach(path IN LISTS expected)
    if(NOT EXISTS "${STAGE}${path}")
        message(FATAL_ERROR "cmake --install did not write ${path}:\n${output}")
    endif()
endforeach()

file(SIZE "${STAGE}${PRESET_DIR}/Factory Presets/01_Master/01_Default.pilkpreset" size)
if(NOT size EQUAL 76)
    message(FATAL_ERROR "the installed Default holds ${size} bytes, not 76")
endif()
file(REMOVE_RECURSE "${STAGE}")
