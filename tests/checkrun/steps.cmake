# The computations of the steps, without widgets.
vantrel_add_test(checkrun_steps_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/steps_rows_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/steps_dayrecord_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/steps_checkrules_test.cpp
  LIBS checkrun_core)

# The steps as methods of the window.
vantrel_add_test(checkrun_steps_tests GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/steps_methods_test.cpp
  LIBS checkrun)
