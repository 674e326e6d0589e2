# Renders the editor twice with the same arguments (a factory preset by its index, at 150 %) and
# fails unless the two PNG files are identical; --help must print the usage and write no file.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})

foreach(name first second)
    execute_process(COMMAND ${TOOL} ${name}.png --preset 1 --scale 150
        WORKING_DIRECTORY ${DIR} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "orlune-editor-snapshot failed: ${result}")
    endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIR}/first.png ${DIR}/second.png RESULT_VARIABLE same)
if(NOT same EQUAL 0)
    message(FATAL_ERROR "two snapshots of the same state differ")
endif()

execute_process(COMMAND ${TOOL} --help WORKING_DIRECTORY ${DIR} RESULT_VARIABLE result OUTPUT_VARIABLE usage)
if(NOT result EQUAL 0 OR NOT usage MATCHES "--scale PERCENT" OR EXISTS ${DIR}/--help)
    message(FATAL_ERROR "--help must print the usage and write nothing")
endif()
