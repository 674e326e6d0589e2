# Rewrites the scale points of the generated LV2 description so that every option carries its
# plain value (option index i for a choice with options 0..N), as the LV2 ports are described
# in plain values. JUCE 7.0.5 writes normalised values there (i / N), so a host that picks an
# option by its scale point would send the wrong option.
#
# Usage: cmake -DTTL=<path to dsp.ttl> -P FixLv2ScalePoints.cmake

cmake_minimum_required(VERSION 3.22)

file(READ "${TTL}" text)

set(fixed "")
set(rest "${text}")

while(TRUE)
    string(FIND "${rest}" "lv2:scalePoint " start)
    if(start EQUAL -1)
        break()
    endif()

    # The scale points of one parameter end at the first " .\n" after the list starts.
    string(SUBSTRING "${rest}" 0 ${start} head)
    string(SUBSTRING "${rest}" ${start} -1 tail)
    string(FIND "${tail}" " .\n" end)
    string(SUBSTRING "${tail}" 0 ${end} points)
    string(SUBSTRING "${tail}" ${end} -1 rest)

    # The parameter's plain range, from the text before the list.
    string(REGEX MATCHALL "lv2:minimum [^ ;\t\n]+" minimums "${head}")
    string(REGEX MATCHALL "lv2:maximum [^ ;\t\n]+" maximums "${head}")
    list(GET minimums -1 minimum)
    list(GET maximums -1 maximum)
    string(REPLACE "lv2:minimum " "" minimum "${minimum}")
    string(REPLACE "lv2:maximum " "" maximum "${maximum}")

    if(minimum MATCHES "^-?[0-9]+$" AND maximum MATCHES "^-?[0-9]+$")
        string(REGEX MATCHALL "rdf:value [-+.0-9eE]+" values "${points}")
        set(index 0)
        set(rewritten "")
        set(remaining "${points}")
        foreach(value IN LISTS values)
            string(FIND "${remaining}" "${value}" at)
            string(SUBSTRING "${remaining}" 0 ${at} before)
            string(LENGTH "${value}" length)
            math(EXPR after "${at} + ${length}")
            string(SUBSTRING "${remaining}" ${after} -1 remaining)
            math(EXPR plain "${minimum} + ${index}")
            string(APPEND rewritten "${before}rdf:value ${plain}")
            math(EXPR index "${index} + 1")
        endforeach()
        string(APPEND rewritten "${remaining}")
        set(points "${rewritten}")
    endif()

    string(APPEND fixed "${head}${points}")
endwhile()

string(APPEND fixed "${rest}")
file(WRITE "${TTL}" "${fixed}")
