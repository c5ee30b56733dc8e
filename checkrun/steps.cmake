# target_sources(checkrun_core PRIVATE rows.cpp dayrecord.cpp checkrules.cpp)
