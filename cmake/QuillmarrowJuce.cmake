# Definitions shared by every target that compiles JUCE.
#  - no splash screen: JUCE is used under the GPLv3
#  - no web browser or curl: nothing in the plug-in needs them
#  - Debian's JUCE links the system FLAC and Ogg; the plug-in reads no audio files
set(QM_JUCE_DEFINITIONS
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# Lets a plain executable or library use a target's JUCE include paths and
# definitions without compiling the JUCE modules a second time.
function(qm_use_juce_from consumer provider)
    target_include_directories(${consumer} PRIVATE
        $<TARGET_PROPERTY:${provider},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${consumer} PRIVATE
        $<TARGET_PROPERTY:${provider},COMPILE_DEFINITIONS>)
    target_link_libraries(${consumer} PRIVATE ${provider})
endfunction()
