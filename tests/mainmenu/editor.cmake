# The conditions editor and its company-name lookup.
vantrel_add_test(editor_entry_test SOURCES editor_entry_test.cpp LIBS mainmenu_core)
vantrel_add_test(lookup_core_test SOURCES lookup_core_test.cpp LIBS mainmenu_core)
vantrel_add_test(editor_form_test GUI SOURCES editor_form_test.cpp LIBS mainmenu)
vantrel_add_test(editor_lookup_test GUI SOURCES editor_lookup_test.cpp LIBS mainmenu)
