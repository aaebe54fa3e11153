# Runs the layer check on the fixture tree: with its full table it must end with 1
# and print exactly the expected faults; on the part that keeps to its layers it
# must end with 0; a table naming an undeclared layer ends it with 2 before any scan.
function(run_check table built expected_rc expected_file)
    execute_process(COMMAND ${CHECKER} ${FIXTURE} ${FIXTURE}/${table} ${built}
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    file(READ ${FIXTURE}/${expected_file} expected)
    if(NOT rc STREQUAL expected_rc OR NOT out STREQUAL expected)
        message(FATAL_ERROR "layercheck with ${table} ended with ${rc} (not ${expected_rc}):\n"
                            "${out}${err}\nexpected:\n${expected}")
    endif()
endfunction()

run_check(layers.txt ${FIXTURE}/built.txt 1 expected.txt)
run_check(clean.txt "" 0 expected-clean.txt)
run_check(bad.txt "" 2 expected-bad.txt)
