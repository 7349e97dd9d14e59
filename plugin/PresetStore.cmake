# The preset store: in the store-only build a small static library on juce_core alone, so its
# tests build quickly under the sanitizers.
#
# JUCE modules compile into whatever links them. The plug-in target compiles every module it
# uses itself, so it must not link this library (that would bring a second juce_core);
# it compiles PILK_PRESET_STORE_SOURCES instead and adds this folder to its include path.
set(PILK_PRESET_STORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PresetFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetFiles.cpp
)
set(PILK_PRESET_STORE_SOURCES ${PILK_PRESET_STORE_SOURCES} PARENT_SCOPE)
set(PILK_PRESET_STORE_INCLUDE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(PILK_PRESET_STORE_INCLUDE_DIR ${PILK_PRESET_STORE_INCLUDE_DIR} PARENT_SCOPE)

# In the full build the store's users take it from the plug-in's shared code instead
# (plugin/CMakeLists.txt), so that juce_core compiles once there.
if(NOT PILK_STORE_ONLY)
    return()
endif()

add_library(pilk_preset_store STATIC ${PILK_PRESET_STORE_SOURCES})
target_link_libraries(pilk_preset_store PRIVATE juce::juce_core)
# Users of the store see JUCE's headers with the same settings the library was compiled
# with (class layouts depend on them), but not juce_core's sources.
target_include_directories(pilk_preset_store PUBLIC
    ${PILK_PRESET_STORE_INCLUDE_DIR}
    $<TARGET_PROPERTY:juce::juce_core,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(pilk_preset_store PUBLIC
    $<TARGET_PROPERTY:juce::juce_core,INTERFACE_COMPILE_DEFINITIONS>
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0)
target_compile_features(pilk_preset_store PUBLIC cxx_std_17)
