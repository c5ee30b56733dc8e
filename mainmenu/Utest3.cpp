#include "mainmenu/Utest3.h"
