# What an install puts where, and the Debian package made from the same rules.
#
#   cmake --install build --prefix /usr        the system layout the package has
#   cmake --install build --prefix ~/.local    a user's layout, with the plug-in folders configured
#                                              as ~/.vst3 and ~/.lv2 (./scripts/setup.sh does this)
#
# Hosts look for plug-ins in /usr/lib/vst3, /usr/local/lib/vst3 and ~/.vst3 (LV2 alike), never in
# the multiarch library folder nor under ~/.local, so the plug-in folders are settings of their own:
# relative to the install prefix, or absolute.

set(ORLUNE_VST3_INSTALL_DIR "lib/vst3" CACHE STRING
    "Where the VST3 bundle is installed: a folder relative to the install prefix, or an absolute one")
set(ORLUNE_LV2_INSTALL_DIR "lib/lv2" CACHE STRING
    "Where the LV2 bundle is installed: a folder relative to the install prefix, or an absolute one")

install(DIRECTORY "${ORLUNE_VST3_BUNDLE}" DESTINATION "${ORLUNE_VST3_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${ORLUNE_LV2_BUNDLE}" DESTINATION "${ORLUNE_LV2_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)
install(TARGETS orlune-render RUNTIME DESTINATION bin)
install(PROGRAMS "$<TARGET_FILE:Orlune_Standalone>" DESTINATION bin RENAME orlune)
install(FILES packaging/orlune.desktop DESTINATION share/applications)
install(FILES packaging/orlune.svg DESTINATION share/icons/hicolor/scalable/apps)
# The package's copyright file (Debian's machine-readable format) beside the README, where Debian
# expects it: Orlune's licence and those of the JUCE modules and plug-in SDKs built into it.
install(FILES README.md packaging/copyright DESTINATION share/doc/orlune)

# Installing copies what is built and builds nothing: ./scripts/package.sh builds only what the
# package holds, where CPack would otherwise build every test and benchmark first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlune)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT Velmora)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "transient-shaping and transient-resynthesis audio effect")
set(CPACK_PACKAGE_DESCRIPTION
    "Orlune detects the transients of a stereo input, reshapes their attack and sustain, processes \
the body of the sound and layers a synthesized transient on every hit, with tempo-synced motion. \
This package holds the VST3 and LV2 plug-ins, the Standalone application (orlune) and the \
command-line renderer (orlune-render).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORLUNE_WEBSITE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_ERROR_ON_ABSOLUTE_INSTALL_DESTINATION ON)
# dpkg-shlibdeps finds the libraries the programs and plug-ins link; JUCE opens the X11 client
# libraries itself at run time (for every window), and JACK only when the Standalone uses it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libjack-jackd2-0 | libjack-0.125")
include(CPack)
