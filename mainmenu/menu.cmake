# The main menu and the settings dialog: their widget-free computations.
target_sources(mainmenu_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/kankyo_steps.cpp)

# The help file lies beside the built program as it does beside the installed one.
configure_file(${CMAKE_CURRENT_LIST_DIR}/treldoc.hlp ${CMAKE_CURRENT_BINARY_DIR}/treldoc.hlp COPYONLY)
