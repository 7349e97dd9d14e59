# JUCE's VST client and our own test host both include "pluginterfaces/vst2.x/aeffect(x).h".
# Debian's fst headers provide most of the VST 2.4 interface, but give what they have not
# identified placeholder values (opcodes 100000 plus their line, flags 0) and lay out one struct
# differently. A copy of fst.h with what the client passes to a host or takes from one set to
# VST 2.4's values and layout is written into the build tree, with the two wrapper headers
# beside it.

find_path(PILK_FST_INCLUDE_DIR pluginterfaces/fst/fst.h REQUIRED)

set(PILK_VST2_SDK_DIR ${CMAKE_BINARY_DIR}/vst2sdk)
set(pilk_vst2_dir ${PILK_VST2_SDK_DIR}/pluginterfaces/vst2.x)

file(READ ${PILK_FST_INCLUDE_DIR}/pluginterfaces/fst/fst.h pilk_fst)

# Replaces the one place fst.h has the text from with to; a header that has it nowhere, or more
# than once, is a new fst version that needs a look before building.
function(pilk_fst_fix from to)
    string(FIND "${pilk_fst}" "${from}" first)
    string(FIND "${pilk_fst}" "${from}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "fst.h does not have '${from}' exactly once; this fst version needs a look before building")
    endif()
    string(REPLACE "${from}" "${to}" pilk_fst "${pilk_fst}")
    set(pilk_fst "${pilk_fst}" PARENT_SCOPE)
endfunction()

# Gives each NAME:VALUE pair's placeholder FST_<kind>_UNKNOWN(NAME) its value, as
# FST_<kind>(NAME, VALUE).
function(pilk_fst_give_values kind)
    foreach(pair ${ARGN})
        string(REPLACE ":" ";" pair "${pair}")
        list(GET pair 0 name)
        list(GET pair 1 value)
        pilk_fst_fix("FST_${kind}_UNKNOWN(${name})" "FST_${kind}(${name}, ${value})")
    endforeach()
    set(pilk_fst "${pilk_fst}" PARENT_SCOPE)
endfunction()

# Opcodes: without them a host's bypass never arrives and latency changes are announced with a
# code no host knows.
pilk_fst_give_values(EFFECT_OPCODE SetBypass:44 GetTailSize:52 KeysRequired:57 GetNumMidiInputChannels:78
                     GetNumMidiOutputChannels:79)
pilk_fst_give_values(HOST_OPCODE IOChanged:13 VendorSpecific:35 UpdateDisplay:42)

# The pin flags of effGetInputProperties and effGetOutputProperties: with fst's 0 a host sees
# every pin inactive, unpaired and without a speaker arrangement.
pilk_fst_give_values(FLAG PinIsActive:0 PinIsStereo:1 PinUseSpeaker:2)

# Speaker arrangements and speakers. The client checks a host's effSetSpeakerArrangement
# against the arrangement's channel count and answers effGetSpeakerArrangement and the pin
# calls with them. With fst's placeholders it took an arrangement of any other type than mono,
# stereo and 10.2 as that many discrete channels (a 5.0 declared on two channels included),
# reported such a pair as a user-defined arrangement without a stereo pin, and a mono speaker
# with a number no host knows. Mono, stereo, left, right and 10.2 are right in fst already.
pilk_fst_give_values(SPEAKER
        ArrStereoSurround:2 ArrStereoCenter:3 ArrStereoSide:4 ArrStereoCLfe:5 Arr30Cine:6
        Arr30Music:7 Arr31Cine:8 Arr31Music:9 Arr40Cine:10 Arr40Music:11 Arr41Cine:12 Arr41Music:13
        Arr50:14 Arr51:15 Arr60Cine:16 Arr60Music:17 Arr61Cine:18 Arr61Music:19 Arr70Cine:20
        Arr70Music:21 Arr71Cine:22 Arr71Music:23 Arr80Cine:24 Arr80Music:25 Arr81Cine:26 Arr81Music:27
        C:3 Lfe:4 Ls:5 Rs:6 Lc:7 Rc:8 S:9 Sl:10 Sr:11 Tm:12 Tfl:13 Tfc:14 Tfr:15 Trl:16 Trc:17 Trr:18
        Lfe2:19)

# The time info. The client asks the host for it before every block, asking for SMPTE among
# the rest, and reads the frame rate when the host marks it valid. VST 2.4 puts smpteOffset and
# smpteFrameRate right after the time signature (88 bytes in all); fst puts them after flags, so
# the client read the frame rate 88 bytes in, past the end of the host's struct. The SMPTE
# frame-rate constants stay fst's placeholders: the frame rate only goes into the position the
# client keeps for the processor's play head, which ours never asks.
pilk_fst_fix("int FST_UNKNOWN(currentBar), FST_UNKNOWN(magic); /* we just made these fields up, as their values seem to be neither flags nor smtp* */"
             "int smpteOffset; int smpteFrameRate; /* VST 2.4's place for them */")
pilk_fst_fix("\n  FST_UNKNOWN(int) smpteFrameRate; /* int32 // ? */" "")
pilk_fst_fix("\n  FST_UNKNOWN(int) smpteOffset; /* int32 // ? */" "")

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
