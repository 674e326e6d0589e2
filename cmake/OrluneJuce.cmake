# JUCE, the plug-in and its shared code.
#
# JUCE comes from the installed CMake package (Debian's juce-modules-source) unless a JUCE source
# tree is given with -DORLUNE_JUCE_DIR=<path>.

if(ORLUNE_JUCE_DIR)
    add_subdirectory("${ORLUNE_JUCE_DIR}" "${CMAKE_BINARY_DIR}/JUCE" EXCLUDE_FROM_ALL)
    set(ORLUNE_SYSTEM_JUCE OFF)
else()
    find_package(JUCE CONFIG REQUIRED)
    set(ORLUNE_SYSTEM_JUCE ON)
endif()

set(ORLUNE_WEBSITE "https://velmora.audio")
set(ORLUNE_LV2_URI "${ORLUNE_WEBSITE}/plugins/orlune")

juce_add_plugin(Orlune
    PRODUCT_NAME "Orlune"
    PLUGIN_NAME "Orlune"
    COMPANY_NAME "Velmora"
    COMPANY_WEBSITE "${ORLUNE_WEBSITE}"
    DESCRIPTION "Transient Motion Resynthesizer"
    VERSION 1.0.0
    PLUGIN_MANUFACTURER_CODE Vlmr
    PLUGIN_CODE Orln
    FORMATS VST3 LV2 Standalone
    VST3_CATEGORIES Fx Dynamics
    LV2URI "${ORLUNE_LV2_URI}"
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

file(GLOB ORLUNE_SHELL_SOURCES CONFIGURE_DEPENDS
    source/plugin/*.cpp
    source/parameters/*.cpp
    source/presets/*.cpp
    source/ui/*.cpp)
target_sources(Orlune PRIVATE ${ORLUNE_SHELL_SOURCES})

target_compile_definitions(Orlune
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
        # The tests and tools host the built VST3 bundle with the same compiled modules.
        JUCE_PLUGINHOST_VST3=1
        # Debian's JUCE 7.0.5 takes the LV2 URI from this define, not from the CMake argument.
        JucePlugin_LV2URI="${ORLUNE_LV2_URI}")

target_link_libraries(Orlune
    PRIVATE
        orlune_dsp
        juce::juce_audio_utils
    PUBLIC
        juce::juce_recommended_config_flags)

if(ORLUNE_SYSTEM_JUCE)
    # Debian's JUCE uses the system codec and image libraries but does not link them itself;
    # without them the plug-in fails to load with undefined symbols.
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(ORLUNE_JUCE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
        flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)
    target_link_libraries(Orlune PUBLIC PkgConfig::ORLUNE_JUCE_SYSTEM_LIBS)
endif()

# The shared code library holds the JUCE modules, compiled once. Tests and tools link it and
# take its include paths and definitions without compiling the modules again.
target_include_directories(Orlune
    PUBLIC source
    INTERFACE $<TARGET_PROPERTY:Orlune,INCLUDE_DIRECTORIES>)
# The format wrappers define their own JucePlugin_Build_* values, so those are not passed on.
target_compile_definitions(Orlune INTERFACE
    $<FILTER:$<TARGET_PROPERTY:Orlune,COMPILE_DEFINITIONS>,EXCLUDE,JucePlugin_Build_|JUCE_SHARED_CODE>)
target_link_libraries(Orlune INTERFACE orlune_dsp)

# Our own sources get the project's warnings; the JUCE modules compiled into the same library keep
# the framework's defaults.
set_source_files_properties(${ORLUNE_SHELL_SOURCES} PROPERTIES COMPILE_OPTIONS "${ORLUNE_WARNINGS}")

# Where the built bundles land, for the host-level tests and the install rules.
set(ORLUNE_VST3_BUNDLE "$<GENEX_EVAL:$<TARGET_PROPERTY:Orlune_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
set(ORLUNE_LV2_BUNDLE "$<GENEX_EVAL:$<TARGET_PROPERTY:Orlune_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>")

if(ORLUNE_SYSTEM_JUCE)
    # JUCE 7.0.5 describes LV2 option values normalised while the ports take plain values;
    # rewrite them after JUCE has generated the description.
    add_custom_command(TARGET Orlune_LV2 POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DTTL=$<TARGET_FILE_DIR:Orlune_LV2>/dsp.ttl
                -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/FixLv2ScalePoints.cmake
        VERBATIM)
endif()

add_custom_command(TARGET Orlune_LV2 POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTTL=$<TARGET_FILE_DIR:Orlune_LV2>/dsp.ttl
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/DropEmptyLv2Iris.cmake
    VERBATIM)
