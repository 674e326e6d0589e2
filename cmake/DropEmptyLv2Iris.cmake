# Removes the statements whose object is an empty IRI ("foaf:mbox <> ;") from a generated LV2
# description. JUCE writes the vendor's e-mail address and website as IRIs even when none is
# given, and an empty IRI is read as the description file itself.
#
# Usage: cmake -DTTL=<path to dsp.ttl> -P DropEmptyLv2Iris.cmake

cmake_minimum_required(VERSION 3.22)

file(READ "${TTL}" text)
string(REGEX REPLACE "[\t ]+[A-Za-z0-9_]+:[A-Za-z0-9_]+ <> ;\n" "" text "${text}")
file(WRITE "${TTL}" "${text}")
