# Free computations of the price rows, the day record, the checks and the
# result files.
target_sources(checkrun_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dayrecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/checkrules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resultfiles.cpp)
