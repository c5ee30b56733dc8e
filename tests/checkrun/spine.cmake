# The window, the run sequence, its ends, the countdown and the settings readers.
vantrel_add_test(checkrun_spine_tests GUI
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/run_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/run_sequence_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/run_timer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_readers_test.cpp
  LIBS checkrun)
