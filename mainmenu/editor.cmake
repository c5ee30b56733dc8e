# The conditions editor's computations: watch-list lines and the lookup.
target_sources(mainmenu_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/lookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watchentry.cpp)
