# JUCE's VST client and our own test host both include "pluginterfaces/vst2.x/aeffect(x).h".
# Debian's fst headers provide the VST 2.4 layout, but give the opcodes they have not
# identified placeholder numbers (100000 plus their line). Eight of them matter to us: without
# the real numbers a host's bypass never arrives and latency changes are announced with a code
# no host knows. A copy of fst.h with those eight set to their VST 2.4 values is written into
# the build tree, with the two wrapper headers beside it.

find_path(PILK_FST_INCLUDE_DIR pluginterfaces/fst/fst.h REQUIRED)

set(PILK_VST2_SDK_DIR ${CMAKE_BINARY_DIR}/vst2sdk)
set(pilk_vst2_dir ${PILK_VST2_SDK_DIR}/pluginterfaces/vst2.x)

file(READ ${PILK_FST_INCLUDE_DIR}/pluginterfaces/fst/fst.h pilk_fst)

# Each entry: the placeholder's text in fst.h, then the VST 2.4 declaration.
set(pilk_fst_fixes
    "FST_EFFECT_OPCODE_UNKNOWN(SetBypass)" "FST_EFFECT_OPCODE(SetBypass, 44)"
    "FST_EFFECT_OPCODE_UNKNOWN(GetTailSize)" "FST_EFFECT_OPCODE(GetTailSize, 52)"
    "FST_EFFECT_OPCODE_UNKNOWN(KeysRequired)" "FST_EFFECT_OPCODE(KeysRequired, 57)"
    "FST_EFFECT_OPCODE_UNKNOWN(GetNumMidiInputChannels)" "FST_EFFECT_OPCODE(GetNumMidiInputChannels, 78)"
    "FST_EFFECT_OPCODE_UNKNOWN(GetNumMidiOutputChannels)" "FST_EFFECT_OPCODE(GetNumMidiOutputChannels, 79)"
    "FST_HOST_OPCODE_UNKNOWN(IOChanged)" "FST_HOST_OPCODE(IOChanged, 13)"
    "FST_HOST_OPCODE_UNKNOWN(VendorSpecific)" "FST_HOST_OPCODE(VendorSpecific, 35)"
    "FST_HOST_OPCODE_UNKNOWN(UpdateDisplay)" "FST_HOST_OPCODE(UpdateDisplay, 42)")

list(LENGTH pilk_fst_fixes pilk_fix_count)
math(EXPR pilk_last "${pilk_fix_count} - 1")
foreach(i RANGE 0 ${pilk_last} 2)
    math(EXPR j "${i} + 1")
    list(GET pilk_fst_fixes ${i} pilk_from)
    list(GET pilk_fst_fixes ${j} pilk_to)
    string(FIND "${pilk_fst}" "${pilk_from}" pilk_at)
    if(pilk_at EQUAL -1)
        message(FATAL_ERROR "fst.h has no '${pilk_from}'; this fst version needs a look before building")
    endif()
    string(REPLACE "${pilk_from}" "${pilk_to}" pilk_fst "${pilk_fst}")
endforeach()

# Written through configure_file so that an unchanged header keeps its time stamp and a new
# configure run does not rebuild everything that includes it.
function(pilk_write_header name content)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/vst2-staging/${name} "${content}")
    configure_file(${CMAKE_CURRENT_BINARY_DIR}/vst2-staging/${name} ${pilk_vst2_dir}/${name} COPYONLY)
endfunction()

pilk_write_header(fst.h "${pilk_fst}")
foreach(pilk_header aeffect.h aeffectx.h)
    pilk_write_header(${pilk_header} "#pragma once\n#define FST2VST 1\n#include \"fst.h\"\n")
endforeach()

# For code of our own that speaks VST 2.4 (the test host).
add_library(pilk_vst2_headers INTERFACE)
target_include_directories(pilk_vst2_headers SYSTEM INTERFACE ${PILK_VST2_SDK_DIR})
# fst marks the opcodes it has not identified deprecated and says so with #warning.
target_compile_options(pilk_vst2_headers INTERFACE -Wno-deprecated-declarations -Wno-cpp)
