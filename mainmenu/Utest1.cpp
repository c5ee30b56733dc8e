#include "mainmenu/Utest1.h"
