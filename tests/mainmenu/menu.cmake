# The main menu and the settings dialog.
vantrel_add_test(kankyo_steps_test SOURCES kankyo_steps_test.cpp LIBS mainmenu_core)
vantrel_add_test(kankyo_dialog_test GUI SOURCES kankyo_dialog_test.cpp LIBS mainmenu)
vantrel_add_test(menu_form_test GUI SOURCES menu_form_test.cpp LIBS mainmenu)

# "手動実行" with the real shell starts the built check run.
vantrel_add_test(menu_trelscan_test GUI SOURCES menu_trelscan_test.cpp LIBS mainmenu)
target_compile_definitions(menu_trelscan_test PRIVATE TRELSCAN_PATH="$<TARGET_FILE:trelscan>")
add_dependencies(menu_trelscan_test trelscan)

# vantrel in working folders of any name, with the real shell and check run.
vantrel_add_test(menu_folders_test GUI SOURCES menu_folders_test.cpp LIBS mainmenu)
target_compile_definitions(menu_folders_test PRIVATE TRELSCAN_PATH="$<TARGET_FILE:trelscan>")
add_dependencies(menu_folders_test trelscan)
