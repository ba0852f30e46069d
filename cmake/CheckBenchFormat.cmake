# A benchmark program on the shared reporter keeps to --benchmark_format: with json its
# standard output is one JSON document holding every benchmark, and its summary goes to
# standard error; with console the summary follows the table.
#   cmake -DBENCH=path -DSUMMARY=text-the-summary-prints -P CheckBenchFormat.cmake
execute_process(COMMAND ${BENCH} --benchmark_format=json --benchmark_min_time=0.01
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BENCH} --benchmark_format=json failed (${rc}): ${err}")
endif()
string(JSON count ERROR_VARIABLE bad LENGTH "${out}" benchmarks)
if(bad OR count LESS 1)
  message(FATAL_ERROR "standard output with --benchmark_format=json is not a JSON report (${bad}):\n${out}")
endif()
string(FIND "${err}" "${SUMMARY}" at)
if(at LESS 0)
  message(FATAL_ERROR "the summary is not on standard error with json:\n${err}")
endif()
execute_process(COMMAND ${BENCH} --benchmark_min_time=0.01 OUTPUT_VARIABLE out RESULT_VARIABLE rc)
string(FIND "${out}" "${SUMMARY}" summaryAt)
string(FIND "${out}" "BM_" tableAt)
if(NOT rc EQUAL 0 OR summaryAt LESS 0 OR tableAt LESS 0 OR summaryAt LESS tableAt)
  message(FATAL_ERROR "with the console table the summary should follow it on standard output:\n${out}")
endif()
