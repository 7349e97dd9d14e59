# The factory presets: a readable table in this folder, turned into preset files at build time
# by a small tool on the preset store's own header code.

add_executable(make_factory_presets ${CMAKE_CURRENT_LIST_DIR}/MakeFactoryPresets.cpp)
target_link_libraries(make_factory_presets PRIVATE pilk_preset_store pilk_parameters)

set(PILK_FACTORY_PRESET_TABLE ${CMAKE_CURRENT_LIST_DIR}/factory-presets.csv)
# Holds "Factory Presets" with one folder per category, laid out as under the preset folder.
set(PILK_FACTORY_PRESET_ROOT ${CMAKE_BINARY_DIR}/factory-presets CACHE INTERNAL "Generated factory presets")

add_custom_command(
    OUTPUT ${PILK_FACTORY_PRESET_ROOT}/written
    COMMAND make_factory_presets ${PILK_FACTORY_PRESET_TABLE} ${PILK_FACTORY_PRESET_ROOT}
    COMMAND ${CMAKE_COMMAND} -E touch ${PILK_FACTORY_PRESET_ROOT}/written
    DEPENDS make_factory_presets ${PILK_FACTORY_PRESET_TABLE}
    COMMENT "Writing the factory presets"
    VERBATIM)
add_custom_target(factory_presets ALL DEPENDS ${PILK_FACTORY_PRESET_ROOT}/written)

install(DIRECTORY "${PILK_FACTORY_PRESET_ROOT}/Factory Presets" DESTINATION "${PILK_PRESET_INSTALL_DIR}")
